// The form of a model server's address: checked once at start, then used as parts.
#include "wexly/assistant_config.hpp"

#include <charconv>

namespace wexly {

// The parser stores an IPv6 host bare, so the brackets are put back when the host holds a colon:
// "::1" and "11434" give "[::1]:11434".
std::string ModelServerUrl::address() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + port;
}

bool parse_model_server_url(const std::string& url, ModelServerUrl& out) {
    ModelServerUrl parsed;
    std::string rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        parsed.https = true;
        rest = url.substr(8);
    } else {
        return false;
    }
    for (const unsigned char c : rest) {
        // Credentials, queries and fragments have no place in an address the service posts to.
        if (c <= ' ' || c == 0x7f || c == '@' || c == '?' || c == '#' || c == '\\' || c == '"') return false;
    }
    const auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    parsed.path = slash == std::string::npos ? "" : rest.substr(slash);
    while (!parsed.path.empty() && parsed.path.back() == '/') parsed.path.pop_back();

    std::string port_text;
    if (authority.starts_with("[")) {
        // The brackets must close around something, and only a port may follow them: "[]",
        // "[::1]x" and "[::1]:" are refused.
        const auto close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        parsed.host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(":")) return false;
        port_text = after.empty() ? "" : after.substr(1);
        if (after == ":") return false;
    } else {
        // The first colon ends the host, so an IPv6 address without brackets fails: "fe80::1"
        // would leave ":1" as its port.
        const auto colon = authority.find(':');
        parsed.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port_text = authority.substr(colon + 1);
            if (port_text.empty()) return false;
        }
    }
    if (parsed.host.empty() || parsed.host.find_first_of("[]") != std::string::npos) return false;
    if (!authority.starts_with("[") && parsed.host.find(':') != std::string::npos) return false;
    if (port_text.empty()) {
        parsed.port = parsed.https ? "443" : "80";
    } else {
        unsigned port = 0;
        const char* first = port_text.data();
        const char* last = first + port_text.size();
        // from_chars accepts no sign or space, and `end` must reach the last character, so "80x"
        // fails. Writing the number back drops leading zeros: "0080" is stored as "80".
        const auto [end, error] = std::from_chars(first, last, port);
        if (error != std::errc() || end != last || port == 0 || port > 65535) return false;
        parsed.port = std::to_string(port);
    }
    out = std::move(parsed);
    return true;
}

}  // namespace wexly
