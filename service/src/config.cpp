// Config file and command-line parsing with one readable message per problem.
#include "config.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wexly {

namespace {

using nlohmann::json;

// Binary mode hands the bytes to the JSON parser unchanged. An empty file comes back as an empty
// string, which load_config_file then reports as invalid JSON rather than as unreadable.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError("cannot read config file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Treats a key set to null like a missing one, so both lead to the caller's fallback. The pointer
// refers into `object` and is valid only while that lives; `object` must be a JSON object, which
// load_config_file checks first.
const json* member(const json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The fallback covers only a missing or null key. An empty string in the file is returned as it
// is, so "listen": "" does not become the default address but fails in apply_listen.
std::string string_member(const json& object, const char* key, const std::string& fallback) {
    const json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw ConfigError(std::string("config: \"") + key + "\" must be a string");
    return value->get<std::string>();
}

int int_member(const json& object, const char* key, int fallback, int low, int high) {
    const json* value = member(object, key);
    if (!value) return fallback;
    // The range is tested as long long before narrowing to int: 4294967297 is refused here, where
    // a plain 32-bit conversion could turn it into 1. A value written as 5.0 counts as a float and
    // is refused too.
    if (!value->is_number_integer() || value->get<long long>() < low || value->get<long long>() > high)
        throw ConfigError(std::string("config: \"") + key + "\" must be a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high));
    return value->get<int>();
}

std::vector<std::string> text_list_member(const json& object, const char* key) {
    std::vector<std::string> texts;
    const json* list = member(object, key);
    if (!list) return texts;
    // One message serves both failures, and a single item that is not a string refuses the whole
    // list instead of being skipped.
    std::string problem = std::string("config: \"") + key + "\" must be a list of texts";
    if (!list->is_array()) throw ConfigError(problem);
    for (const auto& item : *list) {
        if (!item.is_string()) throw ConfigError(problem);
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// "wexly.example.com", "192.0.2.7", "[2001:db8::7]" or "2001:db8::7"; a single colon means a port.
bool is_host_name(const std::string& host) {
    if (host.empty() || host.find_first_of("/ @") != std::string::npos) return false;
    if (host.front() == '[') return host.back() == ']';
    return std::count(host.begin(), host.end(), ':') != 1;
}

bool is_key_text(const std::string& text) {
    // The cast matters because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed. An empty text passes, so check tests the length separately.
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

void check(const Config& config) {
    if (config.db_path.empty()) throw ConfigError("config: \"db_path\" is required");
    if (config.api_key.size() < 16 || !is_key_text(config.api_key))
        throw ConfigError("config: \"api_key\" must be at least 16 letters, digits or underscores");
    // Comparing the two empty() results is true exactly when one is set and the other is not; both
    // empty simply means no demo account.
    if (config.demo_email.empty() != config.demo_password.empty())
        throw ConfigError("config: \"demo_email\" and \"demo_password\" must be set together");
}

}  // namespace

void apply_listen(Config& config, const std::string& listen) {
    // The last colon separates the port, so "[::1]:8787" splits into "[::1]" and "8787". A missing
    // host or port is refused here, which also keeps port_text non-empty for std::stoi.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size())
        throw ConfigError("listen address \"" + listen + "\" must look like HOST:PORT");
    std::string port_text = listen.substr(colon + 1);
    // The length and digit tests run before std::stoi, so it sees at most five digits and can
    // neither overflow nor throw: "123456" stops at the length, "70000" at the limit.
    if (port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port_text) > 65535)
        throw ConfigError("listen address \"" + listen + "\" has a bad port");
    config.listen_host = listen.substr(0, colon);
    // Brackets only delimit an IPv6 address from its port, so "[::1]" is stored as "::1".
    if (config.listen_host.size() > 2 && config.listen_host.front() == '[' &&
        config.listen_host.back() == ']')
        config.listen_host = config.listen_host.substr(1, config.listen_host.size() - 2);
    config.listen_port = std::stoi(port_text);
}

Config load_config_file(const std::filesystem::path& path) {
    json root;
    try {
        // Only parse errors are translated below; the ConfigError from read_file passes through
        // with its own message.
        root = json::parse(read_file(path));
    } catch (const json::parse_error&) {
        throw ConfigError("config file " + path.string() + " is not valid JSON");
    }
    if (!root.is_object()) throw ConfigError("config file " + path.string() + " must hold a JSON object");

    Config config;
    apply_listen(config, string_member(root, "listen", "127.0.0.1:8787"));
    config.db_path = string_member(root, "db_path", "");
    config.api_key = string_member(root, "api_key", "");
    config.demo_email = string_member(root, "demo_email", "");
    config.demo_password = string_member(root, "demo_password", "");
    if (auto dir = string_member(root, "static_dir", ""); !dir.empty()) config.static_dir = dir;
    config.allowed_origins = text_list_member(root, "allowed_origins");
    config.allowed_hosts = text_list_member(root, "allowed_hosts");
    for (const auto& host : config.allowed_hosts)
        if (!is_host_name(host))
            throw ConfigError("config: \"allowed_hosts\" takes host names without scheme or port, not \"" +
                              host + "\"");
    std::string key_file = string_member(root, "secret_key_file", "");
    // By default the key file sits beside the database: "data/wexly.db" gives "data/wexly.db.key".
    // An empty db_path would give just ".key", but check refuses that configuration before it is
    // returned.
    config.secret_key_file = key_file.empty() ? std::filesystem::path(config.db_path.string() + ".key")
                                              : std::filesystem::path(key_file);
    config.token_ttl_days = int_member(root, "token_ttl_days", 30, 1, 3650);
    config.workers = int_member(root, "workers", 32, 1, 1024);

    // The environment is applied before check, so a demo password given only there still completes
    // the pair with the file's demo_email. A variable that is set but empty leaves the file's
    // value alone.
    if (const char* key = std::getenv("WEXLY_API_KEY"); key && *key) config.api_key = key;
    if (const char* password = std::getenv("WEXLY_DEMO_PASSWORD"); password && *password)
        config.demo_password = password;
    check(config);
    return config;
}

Config load_config(int argc, const char* const argv[]) {
    std::optional<std::string> config_path, listen, db, static_dir;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Captures `i` by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like, even if it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw ConfigError("option " + flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--config")
            config_path = value();
        else if (flag == "--listen")
            listen = value();
        else if (flag == "--db")
            db = value();
        else if (flag == "--static-dir")
            static_dir = value();
        else
            throw ConfigError(
                "unknown option " + flag +
                " (usage: wexly-service --config FILE [--listen HOST:PORT] [--db PATH] [--static-dir DIR])");
    }
    if (!config_path) throw ConfigError("missing --config FILE");
    // The loop above only records options, so their order does not matter and the last of a
    // repeated option wins. Overrides are applied after the file is loaded, since they would
    // otherwise be overwritten by its values.
    Config config = load_config_file(*config_path);
    if (listen) apply_listen(config, *listen);
    if (db) config.db_path = *db;
    if (static_dir) config.static_dir = *static_dir;
    return config;
}

}  // namespace wexly
