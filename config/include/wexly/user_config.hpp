// The user's Wexly configuration: what config.json and the environment say, read by one set of rules
// for the desktop host and the service alike.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wexly/assistant_config.hpp"

namespace wexly {

struct Config {
    std::string listen_host = "127.0.0.1";  // without the brackets of an IPv6 address
    int listen_port = 8787;                 // 0 lets the system choose
    std::filesystem::path db_path;          // the SQLite file, when postgresql_url is empty
    // A libpq URL ("postgresql://..."): the records live in that PostgreSQL database instead. It may
    // hold a password, so it is never logged or shown.
    std::string postgresql_url;
    int database_pool_size = 0;  // connections per instance; 0: two more than the workers
    std::string api_key;
    std::string demo_email;     // empty when there is no demo account
    std::string demo_password;  // set exactly when demo_email is
    std::optional<std::filesystem::path> static_dir;
    std::vector<std::string> allowed_origins;
    // Host names the service answers to besides loopback and the listen address (a public name
    // behind a reverse proxy, say); every other Host header is refused.
    std::vector<std::string> allowed_hosts;
    std::filesystem::path secret_key_file;
    int token_ttl_days = 30;
    int trash_days = 30;  // how long deleted records wait in the trash before they are removed for good
    int workers = 32;
    AssistantConfig assistant;
};

// One clear line naming what is wrong; the programs print it and stop.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the service listens when the configuration does not say.
inline constexpr const char* kDefaultListen = "127.0.0.1:8787";

// "HOST:PORT" with a port from 0 to 65535 and nothing that could make it more than an address.
void apply_listen(Config& config, const std::string& listen);

// "database_url": a path or "sqlite:PATH" for a SQLite file, or "postgresql://..." (also "postgres://").
void apply_database_url(Config& config, const std::string& url);

// The listen address as written in the file: "[::1]:8787" for an IPv6 host.
std::string listen_address(const Config& config);

// Parses the file's text, lets WEXLY_API_KEY and WEXLY_DEMO_PASSWORD in the environment replace the
// file's values (so secrets never need to be on a command line), and checks the whole.
Config parse_config(std::string_view json_text);

}  // namespace wexly
