// Reads the user's configuration file and turns it into the page's settings script.
#include "core/client_config.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wexly {

namespace {

// Turns the user's JSON file into a ClientConfig and then into one line of script for the page.
// user_config_path picks the file, load_client_config reads it and passes the text to
// parse_client_config, and client_config_script writes out the result. A file that does not exist
// is an ordinary case that yields no config and an empty script, while an unreadable or malformed
// one ends in a ConfigError.
constexpr const char* kDefaultListen = "127.0.0.1:8787";

// A missing key and an explicit null both count as not set; an empty text is a real value and is
// returned as such.
std::optional<std::string> optional_text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ConfigError(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

// HOST:PORT with a port of 1-65535 and nothing that could leave the address.
void check_listen(const std::string& listen) {
  // The last colon splits host from port, so "[::1]:8787" gives port 8787.
  const auto colon = listen.rfind(':');
  const auto bad = [&] { return ConfigError("\"listen\" must be HOST:PORT, not \"" + listen + "\""); };
  if (colon == std::string::npos || colon == 0) throw bad();
  for (const char c : listen) {
    if (c <= ' ' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '@' || c == '"' || c == 0x7f) throw bad();
  }
  unsigned port = 0;
  const auto* first = listen.data() + colon + 1;
  const auto* last = listen.data() + listen.size();
  const auto [end, error] = std::from_chars(first, last, port);
  // An unsigned from_chars takes no sign, so "+80" fails; the end test refuses "80x", and 70000
  // parses but fails the range.
  if (first == last || error != std::errc() || end != last || port == 0 || port > 65535) throw bad();
}

}  // namespace

std::filesystem::path user_config_path() {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset.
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
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& error) {
    throw ConfigError(std::string("not valid JSON (") + error.what() + ")");
  }
  if (!document.is_object()) throw ConfigError("the top level must be a JSON object");

  // The default replaces a missing or null "listen" only; an empty text reaches check_listen and
  // is refused.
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
  std::error_code missing;
  // Only a file known to be absent yields no config. If the lookup itself fails, control goes on
  // to the open below, so the user gets an error and not silent defaults.
  if (!std::filesystem::exists(path, missing) && !missing) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // Opening a directory as a stream can succeed, hence the separate test.
  if (!in || std::filesystem::is_directory(path)) {
    throw ConfigError("cannot read the configuration " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return parse_client_config(text.str());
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
  // ASCII-only JSON is a valid script literal whatever the values hold (quotes, U+2028, control characters).
  return "window.__WEXLY_CONFIG__ = " + settings.dump(-1, ' ', true) + ";\n";
}

}  // namespace wexly
