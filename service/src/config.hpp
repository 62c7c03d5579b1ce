// The service's settings: read from the JSON config file, then overridden by the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wexly {

struct Config {
    std::string listen_host = "127.0.0.1";
    int listen_port = 8787;
    std::filesystem::path db_path;
    std::string api_key;
    std::string demo_email;
    std::string demo_password;
    std::optional<std::filesystem::path> static_dir;
    std::vector<std::string> allowed_origins;
    // Host names the service answers to besides loopback and the listen address (a public name
    // behind a reverse proxy, say); every other Host header is refused.
    std::vector<std::string> allowed_hosts;
    std::filesystem::path secret_key_file;
    int token_ttl_days = 30;
    int workers = 32;
};

// One clear line naming what is wrong; main prints it and exits non-zero.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses "HOST:PORT" (port 0 to 65535) into the config.
void apply_listen(Config& config, const std::string& listen);

// Reads and checks the file. WEXLY_API_KEY and WEXLY_DEMO_PASSWORD in the environment
// replace the file's values, so secrets never need to be on a command line.
Config load_config_file(const std::filesystem::path& path);

// Parses `wexly-service --config FILE [--listen HOST:PORT] [--db PATH] [--static-dir DIR]`.
Config load_config(int argc, const char* const argv[]);

}  // namespace wexly
