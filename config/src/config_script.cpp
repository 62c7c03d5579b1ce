// Builds the settings script with every value escaped.
#include "wexly/config_script.hpp"

#include <nlohmann/json.hpp>

namespace wexly {

std::string config_script(const Config& config, const std::optional<std::string>& service_url) {
    nlohmann::json settings = nlohmann::json::object();
    if (service_url) settings["serviceUrl"] = *service_url;
    if (!config.api_key.empty()) settings["apiKey"] = config.api_key;
    if (!config.demo_email.empty()) settings["demoEmail"] = config.demo_email;
    if (!config.demo_password.empty()) settings["demoPassword"] = config.demo_password;
    // ASCII-only JSON is a valid script literal whatever the values hold (quotes, U+2028, control
    // characters).
    const auto values = settings.dump(-1, ' ', /*ensure_ascii=*/true);
    if (service_url) return "window.__WEXLY_CONFIG__ = " + values + ";\n";
    return "window.__WEXLY_CONFIG__ = Object.assign({ serviceUrl: window.location.origin }, " + values +
           ");\n";
}

}  // namespace wexly
