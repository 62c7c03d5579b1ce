// Reading the note text that the note editor sends: its title, its body and the
// Markdown structure of its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wexly::assistant {

struct NoteParts {
    std::string title;
    std::string body;
};

// Splits "Title: {title}" + blank line + body; text without that head is all body.
NoteParts split_note(std::string_view content);

struct NoteLine {
    enum class Kind { blank, heading, bullet, open_item, done_item, code, paragraph };
    Kind kind = Kind::blank;
    std::string text;  // without the Markdown marker
    std::string raw;   // the line as written
};

// Classifies each line; lines inside fenced code blocks come back as code.
std::vector<NoteLine> note_lines(std::string_view body);

}  // namespace wexly::assistant
