// Address checks by hand-written rules over plain ASCII: anything the rules do not describe is refused.
#include "core/url_policy.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/identity.hpp"

namespace wexly {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The scheme in lower case and what follows its colon; nothing when there is no valid scheme.
std::optional<std::pair<std::string, std::string_view>> split_scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    const auto scheme = url.substr(0, colon);
    if (!std::ranges::all_of(scheme,
                             [](char c) { return is_alnum(c) || c == '+' || c == '-' || c == '.'; })) {
        return std::nullopt;
    }
    return std::pair{lower(scheme), url.substr(colon + 1)};
}

// "//host[:port]" at the start of `rest`: a domain name, an IPv4 address or a bracketed IPv6 address.
std::optional<std::string> authority_problem(std::string_view rest) {
    if (!rest.starts_with("//")) return "a web address needs \"//\" and a host";
    const auto authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (authority.find('@') != std::string_view::npos)
        return "a user name or password in the address is not allowed";
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "unclosed IPv6 address";
        host = authority.substr(1, close - 1);
        if (host.empty() || !std::ranges::all_of(host, [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            })) {
            return "malformed IPv6 address";
        }
        const auto after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return "malformed host";
        if (!after.empty()) port = after.substr(1);
        if (!after.empty() && port.empty()) return "empty port";
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return "empty port";
        }
        if (host.empty()) return "the address has no host";
        if (!std::ranges::all_of(host, [](char c) { return is_alnum(c) || c == '-' || c == '.'; }) ||
            !std::ranges::any_of(host, is_alnum)) {
            return "malformed host";
        }
    }
    if (!port.empty()) {
        unsigned number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number == 0 || number > 65535) {
            return "malformed port";
        }
    }
    return std::nullopt;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Mail programs attach local files named by "attach=" or "attachment=" to the message they open.
std::optional<std::string> mailto_problem(std::string_view rest) {
    if (rest.empty()) return "a mailto address needs a recipient or fields";
    // Every piece after a separator counts as a field, since mail programs differ in how they split the
    // query.
    auto fields = rest.substr(std::min(rest.find('?'), rest.size()));
    while (!fields.empty()) {
        fields.remove_prefix(1);
        const auto next = fields.find_first_of("?&#;");
        const auto field = fields.substr(0, next);
        if (lower(percent_decoded(field.substr(0, field.find('=')))).starts_with("attach")) {
            return "attachments in a mailto address are not allowed";
        }
        fields.remove_prefix(std::min(next, fields.size()));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> openable_url_problem(std::string_view url) {
    if (url.size() > kMaxOpenedUrlLength) {
        return "the address is longer than " + std::to_string(kMaxOpenedUrlLength) + " characters";
    }
    // Spaces, control characters (a NUL would cut the address short) and anything beyond ASCII: a browser's
    // own serialisation of an address never holds them. Backslashes are read as slashes by some browsers.
    if (!std::ranges::all_of(url, [](char c) { return c > ' ' && c < 0x7f && c != '\\'; })) {
        return "the address holds spaces, control characters, backslashes or characters beyond ASCII";
    }
    const auto parts = split_scheme(url);
    if (!parts) return "the address has no scheme";
    const auto& [scheme, rest] = *parts;
    if (scheme == "http" || scheme == "https") return authority_problem(rest);
    if (scheme == "mailto") return mailto_problem(rest);
    if (scheme == "tel")
        return rest.empty() ? std::optional<std::string>("a tel address needs a number") : std::nullopt;
    return "only http, https, mailto and tel addresses are opened";
}

bool is_app_address(std::string_view url) {
    const auto parts = split_scheme(url);
    if (!parts || parts->first != kAppScheme || !parts->second.starts_with("//")) return false;
    const auto authority = parts->second.substr(2, parts->second.find_first_of("/?#", 2) - 2);
    return lower(authority) == kAppOrigin.substr(kAppScheme.size() + 3);
}

NavigationVerdict decide_navigation(std::string_view url) {
    if (is_app_address(url)) return NavigationVerdict::stay;
    const auto parts = split_scheme(url);
    if (parts && (parts->first == "http" || parts->first == "https")) return NavigationVerdict::open_outside;
    return NavigationVerdict::refuse;
}

}  // namespace wexly
