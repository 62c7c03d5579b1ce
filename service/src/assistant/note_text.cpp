// Line-level Markdown reading: enough structure for summaries, action items and rewrites.
#include "assistant/note_text.hpp"

#include <cctype>

#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Cuts a note into title and body, then sorts the body's lines into kinds. split_note works on the
// whole text, while note_lines walks a body line by line and carries only the fence state from one
// line to the next. The strip helpers test for a marker and remove it in one step, leaving the
// string untouched on a miss, so note_lines can chain them in its conditions.
bool strip_prefix(std::string& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.erase(0, prefix.size());
    return true;
}

// "1. " or "12) " at the start of a line.
bool strip_number_marker(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // For "12) a" the scan stops at i = 2 and four characters go, leaving "a"; "3.5" and a bare
    // "7." fail.
    if (i == 0 || i + 1 >= s.size() || (s[i] != '.' && s[i] != ')') || s[i + 1] != ' ') return false;
    s.erase(0, i + 2);
    return true;
}

}  // namespace

NoteParts split_note(std::string_view content) {
    constexpr std::string_view head = "Title: ";
    if (!content.starts_with(head)) return {"", trim(content)};
    auto end = content.find('\n');
    if (end == std::string_view::npos) return {trim(content.substr(head.size())), ""};
    // The head holds no line break, so end is at least head.size() and the length cannot wrap.
    return {trim(content.substr(head.size(), end - head.size())), trim(content.substr(end + 1))};
}

std::vector<NoteLine> note_lines(std::string_view body) {
    std::vector<NoteLine> lines;
    bool in_code = false;
    std::size_t start = 0;
    // With <= an empty body still gives one blank line, and "a\n" gives two, the second blank.
    while (start <= body.size()) {
        auto end = body.find('\n', start);
        if (end == std::string_view::npos) end = body.size();
        NoteLine line;
        line.raw = std::string(body.substr(start, end - start));
        if (!line.raw.empty() && line.raw.back() == '\r') line.raw.pop_back();
        std::string s = trim(line.raw);
        if (s.starts_with("```") || s.starts_with("~~~")) {
            in_code = !in_code;
            line.kind = NoteLine::Kind::code;
        } else if (in_code) {
            line.kind = NoteLine::Kind::code;
        } else if (s.empty()) {
            line.kind = NoteLine::Kind::blank;
        } else if (s.starts_with("#")) {
            line.kind = NoteLine::Kind::heading;
            // A line of nothing but # finds npos here, which erases it all and leaves an empty
            // text.
            s.erase(0, s.find_first_not_of('#'));
        } else if (strip_prefix(s, "- [ ] ") || strip_prefix(s, "* [ ] ")) {
            line.kind = NoteLine::Kind::open_item;
        } else if (strip_prefix(s, "- [x] ") || strip_prefix(s, "- [X] ") || strip_prefix(s, "* [x] ")) {
            line.kind = NoteLine::Kind::done_item;
        } else if (strip_prefix(s, "- ") || strip_prefix(s, "* ") || strip_prefix(s, "+ ") ||
                   strip_number_marker(s)) {
            // Tested after the checkboxes, which also begin with "- " or "* " and would otherwise
            // end up here.
            line.kind = NoteLine::Kind::bullet;
        } else {
            line.kind = NoteLine::Kind::paragraph;
        }
        line.text = trim(s);
        lines.push_back(std::move(line));
        if (end == body.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace wexly::assistant
