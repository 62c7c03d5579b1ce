// The user's Wexly configuration as the host needs it: the settings the app's page is given.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace wexly {

struct ClientConfig {
    std::string service_url;  // "http://" + listen
    std::optional<std::string> api_key;
    std::optional<std::string> demo_email;
    std::optional<std::string> demo_password;
};

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the service listens when the configuration does not say; the client's build-time address too.
std::string default_service_url();

// ${XDG_CONFIG_HOME:-$HOME/.config}/wexly/config.json
std::filesystem::path user_config_path();

// Parses the file's text; throws ConfigError with a readable reason when it is malformed.
ClientConfig parse_client_config(const std::string& json_text);

// No file: std::nullopt (the client's build-time values apply). Unreadable or malformed: ConfigError.
std::optional<ClientConfig> load_client_config(const std::filesystem::path& path);

// The script that gives the app's own page its settings; empty when there is no configuration.
std::string client_config_script(const std::optional<ClientConfig>& config);

}  // namespace wexly
