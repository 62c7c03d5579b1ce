// A note as a Markdown file: written with its fields in front matter, and read back from that or from
// the Markdown files of other notes programs.
#pragma once

#include "store/note_repository.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace wexly {

// Front matter with `title`, `created`, `updated` and `pinned`, then the text exactly as stored.
std::string note_markdown(const NoteRecord& note);

struct MarkdownNote {
    std::string title;
    std::string content;  // without the front matter
    bool pinned = false;
    std::optional<std::string> created;  // as the front matter gives them, unchecked
    std::optional<std::string> updated;
};

// The title from the front matter's `title` (even an empty one), else the first "# " heading, else
// `file_stem`.
MarkdownNote read_markdown_note(std::string_view text, std::string_view file_stem);

// A file name without its last extension ("Plan.v2.md" gives "Plan.v2").
std::string_view file_stem(std::string_view file_name);

}  // namespace wexly
