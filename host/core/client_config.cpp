// Reads the user's configuration file and turns it into the page's settings script.
#include "core/client_config.hpp"

#include <nlohmann/json.hpp>

#include "core/bounded_json.hpp"

#include <charconv>
#include <cstdlib>
#include <fstream>

namespace wexly {

namespace {

constexpr const char* kDefaultListen = "127.0.0.1:8787";
// A configuration is a few hundred bytes; this is only there to refuse the absurd.
constexpr std::uintmax_t kMaxConfigBytes = 1024 * 1024;

std::optional<std::string> optional_text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ConfigError(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// The page reaches the service over plain HTTP, which may only stay on this machine. The wildcard addresses
// the service can listen on are reached locally too.
bool is_local_host(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "0.0.0.0" || host == "[::]") return true;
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

// HOST:PORT with a port of 1-65535 and nothing that could leave the address.
void check_listen(const std::string& listen) {
    const auto colon = listen.rfind(':');
    const auto bad = [&] { return ConfigError("\"listen\" must be HOST:PORT, not \"" + listen + "\""); };
    if (colon == std::string::npos || colon == 0) throw bad();
    for (const char c : listen) {
        if (c <= ' ' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '@' || c == '"' || c == 0x7f)
            throw bad();
    }
    unsigned port = 0;
    const auto* first = listen.data() + colon + 1;
    const auto* last = listen.data() + listen.size();
    const auto [end, error] = std::from_chars(first, last, port);
    if (first == last || error != std::errc() || end != last || port == 0 || port > 65535) throw bad();
    if (!is_local_host(listen.substr(0, colon))) {
        throw ConfigError("\"listen\" must name this machine (localhost, 127.0.0.1 or [::1]), not \"" +
                          listen + "\": the API key and the session token travel in clear HTTP");
    }
}

}  // namespace

std::string default_service_url() { return std::string("http://") + kDefaultListen; }

std::filesystem::path user_config_path() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".config";
    }
    return base / "wexly" / "config.json";
}

ClientConfig parse_client_config(const std::string& json_text) {
    auto parsed = parse_bounded_json(json_text, {.max_bytes = kMaxConfigBytes, .max_depth = 64});
    if (const auto* refusal = std::get_if<std::string>(&parsed)) throw ConfigError(*refusal);
    const auto& document = std::get<nlohmann::json>(parsed);
    if (!document.is_object()) throw ConfigError("the top level must be a JSON object");

    const auto listen = optional_text(document, "listen").value_or(kDefaultListen);
    check_listen(listen);
    return ClientConfig{
        .service_url = "http://" + listen,
        .api_key = optional_text(document, "api_key"),
        .demo_email = optional_text(document, "demo_email"),
        .demo_password = optional_text(document, "demo_password"),
    };
}

std::optional<ClientConfig> load_client_config(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    // Opening a FIFO would wait for a writer and a device may never end: only a plain file is read.
    if (error) throw ConfigError("cannot read the configuration " + path.string() + ": " + error.message());
    if (status.type() != std::filesystem::file_type::regular) {
        throw ConfigError("the configuration " + path.string() + " is not a regular file");
    }
    const auto too_large = [&] {
        return ConfigError("the configuration " + path.string() + " is larger than " +
                           std::to_string(kMaxConfigBytes) + " bytes");
    };
    if (std::filesystem::file_size(path) > kMaxConfigBytes) throw too_large();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError("cannot read the configuration " + path.string());
    // The file may grow after the size was read.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxConfigBytes) throw too_large();
    try {
        return parse_client_config(text);
    } catch (const ConfigError& error) {
        throw ConfigError("the configuration " + path.string() + " is malformed: " + error.what());
    }
}

std::string client_config_script(const std::optional<ClientConfig>& config) {
    if (!config) return {};
    nlohmann::json settings = {{"serviceUrl", config->service_url}};
    if (config->api_key) settings["apiKey"] = *config->api_key;
    if (config->demo_email) settings["demoEmail"] = *config->demo_email;
    if (config->demo_password) settings["demoPassword"] = *config->demo_password;
    // ASCII-only JSON is a valid script literal whatever the values hold (quotes, U+2028, control
    // characters).
    return "window.__WEXLY_CONFIG__ = " + settings.dump(-1, ' ', true) + ";\n";
}

}  // namespace wexly
