// Header lookup and request-target decoding for the service's request and answer types.
#include "http/http_message.hpp"

#include <algorithm>
#include <cctype>

namespace wexly {

namespace {

// Header lookups scan the fields in arrival order through same_name, so case never matters and one
// name may occur several times. parse_target splits a raw target at its first "?" and decodes the
// pieces with percent_decode, which relies on hex_value. An answer keeps its body in one of two
// members, and each setter empties the other.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives -1 for a character that is no hex digit; percent_decode tests for that before it combines
// two digits.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7F can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

void HeaderFields::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HeaderFields::set(std::string name, std::string value) {
    // Erasing must come before add, which moves `name` away while the comparison still needs it. A
    // replaced field ends up last, whatever its earlier position.
    std::erase_if(fields_, [&](const auto& field) { return same_name(field.first, name); });
    add(std::move(name), std::move(value));
}

bool HeaderFields::has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const auto& field) { return same_name(field.first, name); });
}

std::string HeaderFields::get(std::string_view name) const {
    for (const auto& [field, value] : fields_)
        if (same_name(field, name)) return value;
    return {};
}

// Gives "" both for an absent name and for one sent without a value; has_param tells the two
// apart.
std::string HttpRequest::param(const std::string& name) const {
    auto found = query.find(name);
    return found == query.end() ? std::string() : found->second;
}

void HttpResponse::set_content(std::string content, std::string_view content_type) {
    body = std::move(content);
    // content() prefers shared_body, so one left from an earlier call would hide the new text.
    shared_body.reset();
    headers.set("Content-Type", std::string(content_type));
}

void HttpResponse::share_content(std::shared_ptr<const std::string> content, std::string_view content_type) {
    body.clear();
    shared_body = std::move(content);
    headers.set("Content-Type", std::string(content_type));
}

std::string percent_decode(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text, so a trailing "%2" is copied as written. "%2F"
        // gives 2 * 16 + 15 = 47, the "/".
        if (c == '%' && i + 2 < text.size()) {
            int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plus_is_space && c == '+' ? ' ' : c);
    }
    return out;
}

void parse_target(std::string_view target, HttpRequest& request) {
    auto question = target.find('?');
    // Splitting comes before decoding, so an escaped "%3F" stays part of the path instead of
    // starting the query.
    request.path = percent_decode(target.substr(0, question), false);
    if (question == std::string_view::npos) return;
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first "=" splits: "a=b=c" gives a the value "b=c", and a bare "a" gets an empty
        // value.
        auto equals = pair.find('=');
        std::string name = percent_decode(pair.substr(0, equals), true);
        std::string value =
            equals == std::string_view::npos ? std::string() : percent_decode(pair.substr(equals + 1), true);
        request.query.emplace(std::move(name), std::move(value));
    }
}

}  // namespace wexly
