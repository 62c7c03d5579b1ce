// A folder zipped as a whole puts every file under the folder's own name; that one top folder is the
// archive, not a collection, and is left out. Hidden files and the resource forks macOS adds are the
// programs' own, not notes.
#include "transfer/markdown_folder_reader.hpp"

#include "http/http_message.hpp"
#include "plain_text.hpp"
#include "transfer/entry_path.hpp"
#include "transfer/note_file.hpp"

namespace wexly {
namespace {

struct NoteFile {
    const ZipEntry* entry;
    EntryPath path;
};

bool is_hidden(const EntryPath& path) {
    auto hidden = [](const std::string& segment) {
        return segment.starts_with(".") || segment == "__MACOSX";
    };
    for (const auto& folder : path.folders)
        if (hidden(folder)) return true;
    return hidden(path.file);
}

bool is_markdown(const std::string& file_name) {
    auto lower = ascii_lower(file_name);
    return lower.ends_with(".md") || lower.ends_with(".markdown");
}

// Leaves out the top folder when every file sits in the same one.
void drop_common_top_folder(std::vector<NoteFile>& files) {
    if (files.empty() || files.front().path.folders.empty()) return;
    const auto top = files.front().path.folders.front();
    for (const auto& file : files)
        if (file.path.folders.empty() || file.path.folders.front() != top) return;
    for (auto& file : files) file.path.folders.erase(file.path.folders.begin());
}

std::string collection_name(const std::vector<std::string>& folders) {
    std::string name;
    for (const auto& folder : folders) name += (name.empty() ? "" : " / ") + folder;
    return name;
}

}  // namespace

void import_markdown_folder(ZipReader& zip, ImportTarget& target) {
    std::vector<NoteFile> files;
    for (const auto& entry : zip.entries()) {
        auto path = entry_path(entry.name);
        if (!path) {
            target.summary().skip(entry.name, kUnsafePath);
        } else if (path->file.empty()) {
            continue;  // a folder; its files say all there is
        } else if (is_hidden(*path)) {
            target.summary().skip(entry.name, "A hidden or system file");
        } else {
            files.push_back({&entry, std::move(*path)});
        }
    }
    drop_common_top_folder(files);
    for (const auto& [entry, path] : files) {
        if (!is_markdown(path.file)) {
            target.summary().skip(entry->name, "Not a Markdown file");
            continue;
        }
        auto bytes = target.read_text(zip, *entry);
        if (!bytes) continue;
        auto text = plain_text(*bytes);
        if (!text) {
            target.summary().skip(entry->name, "Not UTF-8 text");
            continue;
        }
        auto read = read_markdown_note(*text, file_stem(path.file));
        ImportedNote note{std::move(read.title),
                          std::move(read.content),
                          read.pinned,
                          std::nullopt,
                          {read.created, read.updated}};
        if (!path.folders.empty()) note.collection_id = target.collection(collection_name(path.folders));
        target.note(entry->name, note);
    }
}

}  // namespace wexly
