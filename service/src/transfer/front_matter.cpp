// A block that never closes is no front matter: the whole file is then the text, so nothing is lost.
#include "transfer/front_matter.hpp"

#include "http/http_message.hpp"

#include <nlohmann/json.hpp>

namespace wexly {
namespace {

std::string_view trimmed(std::string_view text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// A double-quoted value goes through the JSON parser, which undoes the escapes yaml_string writes.
// With exceptions off, a value JSON rejects fails is_string(), and then only its outer quotes come
// off.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        auto parsed = nlohmann::json::parse(value, nullptr, false);
        if (parsed.is_string()) return parsed.get<std::string>();
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        std::string text;
        auto inner = value.substr(1, value.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            text.push_back(inner[i]);
            // A doubled quote stands for one: 'it''s' gives it's, as the second quote is stepped
            // over.
            if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
        }
        return text;
    }
    return std::string(value);
}

// The next line of `text` from `at` without its line end; `at` moves past it.
std::string_view next_line(std::string_view text, std::size_t& at) {
    auto end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(at, end - at);
    // Never past text.size(), so the caller's substr(at) stays valid when the closing line has no
    // line end.
    at = end == text.size() ? end : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

FrontMatter split_front_matter(std::string_view text) {
    FrontMatter result{{}, text};
    std::size_t at = 0;
    if (next_line(text, at) != "---") return result;
    // Gathered apart from `result`, so a block that never closes leaves no fields behind.
    std::map<std::string, std::string> fields;
    while (at < text.size()) {
        auto line = next_line(text, at);
        if (line == "---" || line == "...") {
            result.fields = std::move(fields);
            result.body = text.substr(at);
            return result;
        }
        auto colon = line.find(':');
        // Indented lines belong to a list or a nested value, which is not read.
        if (colon == std::string_view::npos || line.starts_with(" ") || line.starts_with("\t")) continue;
        auto key = ascii_lower(trimmed(line.substr(0, colon)));
        auto value = trimmed(line.substr(colon + 1));
        // A bare "title:" is dropped as if absent, while title: "" is kept as an empty title. A
        // repeated key keeps its last value.
        if (!key.empty() && !value.empty()) fields[key] = unquoted(value);
    }
    return result;
}

std::string yaml_string(std::string_view text) {
    // Line breaks become \n escapes, so the value stays on the one line split_front_matter reads.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string with_front_matter(const std::vector<std::pair<std::string, std::string>>& fields,
                              std::string_view body) {
    std::string text = "---\n";
    for (const auto& [key, value] : fields) text += key + ": " + value + "\n";
    text += "---\n";
    // Nothing is put between block and body, so split_front_matter gives the body back byte for
    // byte.
    text += body;
    return text;
}

}  // namespace wexly
