// Notes as Markdown files in one folder per collection, and the collections themselves (with their
// icons, and those without notes) in a list beside them.
#include "store/collection_repository.hpp"
#include "store/note_repository.hpp"
#include "transfer/export_format.hpp"
#include "transfer/export_sections.hpp"
#include "transfer/note_file.hpp"
#include "transfer/safe_file_name.hpp"

#include <map>

namespace wexly {

nlohmann::json export_notes(Connection& db, const std::string& user_id, ZipWriter& zip) {
    // Collection folders and notes outside any collection share the top folder, so one list of names
    // keeps a folder "Plans.md" from meeting a note file "Plans.md".
    FolderNames top;
    std::map<std::string, std::string> folder_of;  // collection id -> folder
    std::map<std::string, FolderNames> names_in;   // folder -> the names taken in it
    auto collections = nlohmann::json::array();
    for (const auto& collection : CollectionRepository(db, user_id).list()) {
        auto folder = top.claim(safe_file_name(collection.name, "Collection"), "");
        folder_of[collection.id] = folder;
        nlohmann::json entry = {{"name", collection.name}, {"folder", folder}};
        if (collection.icon) entry["icon"] = *collection.icon;
        collections.push_back(std::move(entry));
    }
    zip.add(std::string(export_format::kCollections), export_json(collections));

    auto notes = NoteRepository(db, user_id).list({});
    for (auto& note : notes) {
        std::string prefix(export_format::kNotes);
        FolderNames* names = &top;
        if (note.collection_id) {
            if (auto folder = folder_of.find(*note.collection_id); folder != folder_of.end()) {
                prefix += folder->second + "/";
                names = &names_in[folder->second];
            }
        }
        auto file = names->claim(safe_file_name(note.title), ".md");
        zip.add(prefix + file, note_markdown(note));
        std::string().swap(note.content);  // the archive holds the text now
    }
    return {{"notes", notes.size()}, {"collections", collections.size()}};
}

}  // namespace wexly
