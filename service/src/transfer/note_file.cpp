// The front matter carries what the text cannot, so an exported note comes back with the same fields;
// other programs' files mostly have none, and then the text names the note.
#include "transfer/note_file.hpp"

#include "transfer/front_matter.hpp"

namespace wexly {
namespace {

std::string first_heading(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(at, end - at);
        if (line.starts_with("# ")) {
            auto title = line.substr(2);
            auto first = title.find_first_not_of(" \t");
            auto last = title.find_last_not_of(" \t#");
            if (first != std::string_view::npos && last != std::string_view::npos && last >= first)
                return std::string(title.substr(first, last - first + 1));
        }
        at = end + 1;
    }
    return {};
}

}  // namespace

std::string note_markdown(const NoteRecord& note) {
    return with_front_matter({{"title", yaml_string(note.title)},
                              {"created", yaml_string(note.created_at)},
                              {"updated", yaml_string(note.updated_at)},
                              {"pinned", note.is_pinned ? "true" : "false"}},
                             note.content);
}

MarkdownNote read_markdown_note(std::string_view text, std::string_view stem) {
    auto front = split_front_matter(text);
    MarkdownNote note;
    note.content = std::string(front.body);
    // A title the front matter gives is kept even when empty: that is how such a note was saved.
    if (auto title = front.fields.find("title"); title != front.fields.end()) {
        note.title = title->second;
    } else {
        note.title = first_heading(front.body);
        if (note.title.empty()) note.title = std::string(stem);
    }
    if (auto pinned = front.fields.find("pinned"); pinned != front.fields.end())
        note.pinned = pinned->second == "true";
    if (auto created = front.fields.find("created"); created != front.fields.end())
        note.created = created->second;
    if (auto updated = front.fields.find("updated"); updated != front.fields.end())
        note.updated = updated->second;
    return note;
}

std::string_view file_stem(std::string_view file_name) {
    auto dot = file_name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return file_name;
    return file_name.substr(0, dot);
}

}  // namespace wexly
