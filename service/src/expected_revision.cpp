// If-Match as this service writes its tags: a revision number in quotes.
#include "expected_revision.hpp"

#include <algorithm>
#include <charconv>

namespace wexly {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

ApiError bad_if_match() {
    return {400, "Invalid If-Match header: expected \"*\" or quoted revisions such as \"3\""};
}

}  // namespace

ExpectedRevision ExpectedRevision::from_if_match(std::string_view header) {
    ExpectedRevision expected;
    header = trimmed(header);
    if (header == "*") return expected;
    if (header.empty()) throw bad_if_match();
    expected.any_ = false;
    while (!header.empty()) {
        auto comma = header.find(',');
        auto tag = trimmed(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        const bool weak = tag.starts_with("W/");
        if (weak) tag.remove_prefix(2);
        if (tag.size() < 2 || tag.front() != '"' || tag.back() != '"') throw bad_if_match();
        tag = tag.substr(1, tag.size() - 2);
        if (tag.find('"') != std::string_view::npos) throw bad_if_match();
        if (weak) continue;  // a weak tag never matches a write's condition
        std::int64_t revision = 0;
        auto [end, error] = std::from_chars(tag.data(), tag.data() + tag.size(), revision);
        // A strong tag that names no revision of ours matches nothing, like any unknown tag.
        if (error == std::errc() && end == tag.data() + tag.size() && revision > 0)
            expected.revisions_.push_back(revision);
    }
    return expected;
}

bool ExpectedRevision::accepts(std::int64_t revision) const {
    return any_ || std::find(revisions_.begin(), revisions_.end(), revision) != revisions_.end();
}

}  // namespace wexly
