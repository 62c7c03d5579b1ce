// The window's own rule on top of the shared configuration rules: the service must be on this machine.
#include "core/window_service.hpp"

#include <string_view>

namespace wexly {

namespace {

// The wildcard addresses the service can listen on are reached locally too.
bool is_local_host(std::string_view host) {
    if (host == "localhost" || host == "::1" || host == "0.0.0.0" || host == "::") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

}  // namespace

std::string default_service_url() { return std::string("http://") + kDefaultListen; }

std::string window_service_url(const Config& config, const std::filesystem::path& config_path) {
    const auto listen = listen_address(config);
    const auto unusable = "the configuration " + config_path.string() + " cannot be used by the window: ";
    if (!is_local_host(config.listen_host)) {
        throw ConfigError(unusable +
                          "\"listen\" must name this machine (localhost, 127.0.0.1 or [::1]), not \"" +
                          listen + "\": the API key and the session token travel in clear HTTP");
    }
    if (config.listen_port == 0) {
        throw ConfigError(unusable + "\"listen\" must name the service's port, not port 0");
    }
    return "http://" + listen;
}

}  // namespace wexly
