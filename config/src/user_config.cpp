// The rules of config.json: the form of every value, the environment's secrets, what must be set.
#include "wexly/user_config.hpp"

#include "wexly/bounded_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace wexly {

namespace {

using nlohmann::json;

// Nesting deeper than this is refused while parsing, before a deep value is ever built. The size is
// already capped when the file is read.
constexpr JsonLimits kConfigLimits{.max_bytes = SIZE_MAX, .max_depth = 64};

// Turns a refusal by the parser into a ConfigError and guarantees the caller an object, so later
// lookups can go by key. Valid JSON such as "[]" or "7" is still refused.
json parse_object(std::string_view text) {
    auto parsed = parse_bounded_json(text, kConfigLimits);
    if (auto* refusal = std::get_if<std::string>(&parsed)) throw ConfigError(*refusal);
    json root = std::move(std::get<json>(parsed));
    if (!root.is_object()) throw ConfigError("the top level must be a JSON object");
    return root;
}

// A member that is absent or null counts as not set.
const json* member(const json& object, const char* key) {
    auto found = object.find(key);
    // The pointer reaches into `object`, so it holds only while that object lives unchanged.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// An empty text is a value, not an absence, so it does not bring in the fallback: "listen": ""
// reaches apply_listen as an empty address and is refused there.
std::string text_member(const json& object, const char* key, const std::string& fallback = "") {
    const json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw ConfigError(std::string("\"") + key + "\" must be a text");
    return value->get<std::string>();
}

// The range binds only a value present in the file; the fallback is returned unchecked and may lie
// outside it. A number written as 30.0 is refused, because the parser stores it as floating point.
int int_member(const json& object, const char* key, int fallback, int low, int high) {
    const json* value = member(object, key);
    if (!value) return fallback;
    // Compared as long long before narrowing to int, so 4294967297 is refused instead of wrapping
    // round to 1.
    if (!value->is_number_integer() || value->get<long long>() < low || value->get<long long>() > high)
        throw ConfigError(std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) +
                          " to " + std::to_string(high));
    return value->get<int>();
}

// A missing list is an empty one, while a single item that is not a text refuses the whole list.
std::vector<std::string> text_list_member(const json& object, const char* key) {
    std::vector<std::string> texts;
    const json* list = member(object, key);
    if (!list) return texts;
    const auto problem = ConfigError(std::string("\"") + key + "\" must be a list of texts");
    if (!list->is_array()) throw problem;
    for (const auto& item : *list) {
        if (!item.is_string()) throw problem;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// "wexly.example.com", "192.0.2.7", "[2001:db8::7]" or "2001:db8::7"; a single colon means a port.
bool is_host_name(const std::string& host) {
    if (host.empty() || host.find_first_of("/ @") != std::string::npos) return false;
    // A bracketed name must end at its bracket, which refuses "[::1]:8787" for its port.
    if (host.front() == '[') return host.back() == ']';
    // No colon means a plain name or an IPv4 address, two or more an IPv6 address without
    // brackets; "example.com:80" has exactly one.
    return std::count(host.begin(), host.end(), ':') != 1;
}

// True for an empty text as well, so callers test for emptiness or length themselves.
bool is_key_text(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A variable that is set but empty leaves the file's value in place, so it cannot be used to clear
// one.
void replace_from_environment(std::string& value, const char* variable) {
    if (const char* text = std::getenv(variable); text && *text) value = text;
}

// The "assistant" object: every member optional for the built-in engine; the address and model
// required for a model server.
AssistantConfig assistant_member(const json& root) {
    AssistantConfig assistant;
    const json* object = member(root, "assistant");
    if (!object) return assistant;
    if (!object->is_object()) throw ConfigError("\"assistant\" must be a JSON object");
    // The helpers know only the key, so errors from this block gain the object's name on the way
    // out: in "assistant": "timeout_s" must be a whole number from 1 to 600.
    try {
        const auto engine = text_member(*object, "engine", "builtin");
        if (engine == "openai")
            assistant.engine = AssistantConfig::Engine::openai;
        else if (engine != "builtin")
            throw ConfigError("\"engine\" must be \"builtin\" or \"openai\", not \"" + engine + "\"");
        assistant.model = text_member(*object, "model");
        assistant.api_key_env = text_member(*object, "api_key_env");
        // The first character is tested apart because is_key_text admits digits anywhere. The
        // message does not repeat the value, which keeps a key pasted here by mistake out of the
        // error text.
        if (!assistant.api_key_env.empty() &&
            (!is_key_text(assistant.api_key_env) ||
             std::isdigit(static_cast<unsigned char>(assistant.api_key_env[0]))))
            throw ConfigError(
                "\"api_key_env\" must name an environment variable (letters, digits and underscores), "
                "not hold the key");
        assistant.timeout_s = int_member(*object, "timeout_s", assistant.timeout_s, 1, 600);
        assistant.max_tokens = int_member(*object, "max_tokens", assistant.max_tokens, 1, 100000);
        // Checked even while the built-in engine answers, so that switching engines later finds no surprise.
        const auto base_url = text_member(*object, "base_url");
        if (!base_url.empty() && !parse_model_server_url(base_url, assistant.server))
            throw ConfigError(
                "\"base_url\" must be http://HOST[:PORT][/PATH] or https://..., without "
                "credentials, query or fragment, not \"" +
                base_url + "\"");
        if (assistant.engine == AssistantConfig::Engine::openai) {
            if (base_url.empty()) throw ConfigError("\"base_url\" is required with the \"openai\" engine");
            if (assistant.model.empty())
                throw ConfigError("\"model\" is required with the \"openai\" engine");
        }
    } catch (const ConfigError& problem) {
        throw ConfigError(std::string("in \"assistant\": ") + problem.what());
    }
    return assistant;
}

// Sees the file's and the environment's values together, so an api_key given only through
// WEXLY_API_KEY passes.
void check(const Config& config) {
    if (config.db_path.empty() && config.postgresql_url.empty())
        throw ConfigError("\"db_path\" is required, or \"database_url\"");
    if (config.api_key.size() < 16 || !is_key_text(config.api_key))
        throw ConfigError("\"api_key\" must be at least 16 letters, digits or underscores");
    // Unequal emptiness means just one of the two is set. This also catches WEXLY_DEMO_PASSWORD in
    // the environment when the file has no demo_email.
    if (config.demo_email.empty() != config.demo_password.empty())
        throw ConfigError("\"demo_email\" and \"demo_password\" must be set together");
}

}  // namespace

// The config changes only after every test has passed, so a refused text leaves the old host and
// port.
void apply_listen(Config& config, const std::string& listen) {
    const auto bad = [&] {
        return ConfigError("\"listen\" must be HOST:PORT with a port from 0 to 65535, not \"" + listen +
                           "\"");
    };
    // The last colon splits off the port, since an IPv6 host has colons of its own: "[::1]:8787"
    // gives "[::1]" and "8787".
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) throw bad();
    for (const char c : listen) {
        if (c <= ' ' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '@' || c == '"' || c == 0x7f)
            throw bad();
    }
    unsigned port = 0;
    const char* first = listen.data() + colon + 1;
    const char* last = listen.data() + listen.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // from_chars stops at the first character that is not a digit, so "80x" leaves `end` short of
    // `last`. Port 0 is accepted here, unlike in a model server's address.
    if (first == last || error != std::errc() || end != last || port > 65535) throw bad();
    std::string host = listen.substr(0, colon);
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) host = host.substr(1, host.size() - 2);
    // Brackets belong only around a whole IPv6 name; a stray one would make the address something else.
    if (host.find_first_of("[]") != std::string::npos) throw bad();
    config.listen_host = host;
    config.listen_port = static_cast<int>(port);
}

// Sets one of db_path and postgresql_url and clears the other, because a filled postgresql_url is
// what marks the database as PostgreSQL.
void apply_database_url(Config& config, const std::string& url) {
    for (const char c : url) {
        // Without the cast, the bytes of a non-ASCII path would be negative where char is signed
        // and count as control characters.
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f)
            throw ConfigError("\"database_url\" must not hold control characters");
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        config.postgresql_url = url;
        config.db_path.clear();
        return;
    }
    const bool sqlite_prefix = url.starts_with("sqlite:");
    // The text itself stays out of the message: a URL of another kind may carry a password.
    if (!sqlite_prefix && url.find("://") != std::string::npos)
        throw ConfigError("\"database_url\" must be a file path, sqlite:PATH or postgresql://...");
    // The prefix is seven characters long, so "sqlite:/data/w.db" yields "/data/w.db"; a bare path
    // is taken as it stands.
    const std::string path = sqlite_prefix ? url.substr(7) : url;
    if (path.empty()) throw ConfigError("\"database_url\" sqlite: needs a file path");
    config.db_path = path;
    config.postgresql_url.clear();
}

std::string listen_address(const Config& config) {
    // Undoes the bracket stripping of apply_listen, so the result can be parsed again to the same
    // host and port.
    const bool ipv6 = config.listen_host.find(':') != std::string::npos;
    return (ipv6 ? "[" + config.listen_host + "]" : config.listen_host) + ":" +
           std::to_string(config.listen_port);
}

// Any broken rule throws ConfigError. The order matters: the database is settled before the key
// file, whose default and requirement depend on it, and the environment is applied before the
// final check.
Config parse_config(std::string_view json_text) {
    const json root = parse_object(json_text);
    Config config;
    apply_listen(config, text_member(root, "listen", kDefaultListen));
    config.db_path = text_member(root, "db_path");
    if (const auto url = text_member(root, "database_url"); !url.empty()) {
        if (!config.db_path.empty()) throw ConfigError("set \"database_url\" or \"db_path\", not both");
        apply_database_url(config, url);
    }
    config.api_key = text_member(root, "api_key");
    config.demo_email = text_member(root, "demo_email");
    config.demo_password = text_member(root, "demo_password");
    if (auto dir = text_member(root, "static_dir"); !dir.empty()) config.static_dir = dir;
    config.allowed_origins = text_list_member(root, "allowed_origins");
    config.allowed_hosts = text_list_member(root, "allowed_hosts");
    for (const auto& host : config.allowed_hosts) {
        if (!is_host_name(host))
            throw ConfigError("\"allowed_hosts\" takes host names without scheme or port, not \"" + host +
                              "\"");
    }
    const auto key_file = text_member(root, "secret_key_file");
    // Every instance sharing a PostgreSQL database must open the sealed keys with the same file.
    if (key_file.empty() && !config.postgresql_url.empty())
        throw ConfigError("\"secret_key_file\" is required with a PostgreSQL \"database_url\"");
    // The suffix is appended, not swapped for the extension: "/data/wexly.db" gives
    // "/data/wexly.db.key". With no database set this is a bare ".key", but check then throws
    // before the config is returned.
    config.secret_key_file = key_file.empty() ? std::filesystem::path(config.db_path.string() + ".key")
                                              : std::filesystem::path(key_file);
    config.token_ttl_days = int_member(root, "token_ttl_days", 30, 1, 3650);
    config.trash_days = int_member(root, "trash_days", 30, 1, 3650);
    config.workers = int_member(root, "workers", 32, 1, 1024);
    // Left out, this is 0, which stands for a size based on the workers; a 0 written in the file
    // is below the range and refused.
    config.database_pool_size = int_member(root, "database_pool_size", 0, 1, 1000);
    config.assistant = assistant_member(root);

    replace_from_environment(config.api_key, "WEXLY_API_KEY");
    replace_from_environment(config.demo_password, "WEXLY_DEMO_PASSWORD");
    check(config);
    return config;
}

}  // namespace wexly
