// Records are made oldest first, in the reverse of the order the export lists them (newest first), so the
// workspace lists them in the order it had. Texts come back byte for byte; a file that is damaged or
// breaks a limit is skipped with the reason and the rest comes in.
#include "transfer/wexly_export_reader.hpp"

#include "plain_text.hpp"
#include "transfer/entry_path.hpp"
#include "transfer/export_format.hpp"
#include "transfer/note_file.hpp"

#include "wexly/bounded_json.hpp"

#include <map>
#include <set>

namespace wexly {
namespace {

namespace format = export_format;

// Used for each JSON file read here, the manifest included. The deepest layout read below is the
// conversations: list, conversation, message list, message, which is four levels of the eight
// allowed.
constexpr JsonLimits kFileLimits{.max_bytes = 512ull * 1024 * 1024, .max_depth = 8};
// Compared with the declared size before the manifest is read, so testing for the format never
// inflates a large entry.
constexpr std::uint64_t kMaxManifestBytes = 64 * 1024;

// The JSON of one of the export's files, or nothing (with the file skipped) when it is missing or broken.
std::optional<nlohmann::json> read_json(ZipReader& zip, ImportTarget& target, std::string_view name) {
    // A file that is not in the archive leaves no line in the summary, so an export without it
    // still imports; broken JSON is reported below.
    const auto* entry = zip.find(name);
    if (!entry) return std::nullopt;
    auto bytes = target.read(zip, *entry);
    if (!bytes) return std::nullopt;
    auto parsed = parse_bounded_json(*bytes, kFileLimits);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        target.summary().skip(std::string(name), "Not readable JSON: " + *reason);
        return std::nullopt;
    }
    return std::get<nlohmann::json>(std::move(parsed));
}

// The fallback stands in for a key that is absent and for a value of another type: null or the
// number 5 gives the fallback, not "5". An empty string is a string and is returned as it is.
std::string text_of(const nlohmann::json& object, const char* key, std::string fallback = {}) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Keeps "not given" apart from "given as empty": a null or absent value is nothing, while "" comes
// back as an empty string.
std::optional<std::string> optional_text_of(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

RecordTimes times_of(const nlohmann::json& record) {
    return {optional_text_of(record, "created_at"), optional_text_of(record, "updated_at")};
}

// Collections in their order, each matched to a folder under notes/.
std::map<std::string, std::string> import_collections(ZipReader& zip, ImportTarget& target) {
    // Maps the folder name written in the export to the id of the collection here. It stays empty
    // when the list is missing or broken, and `import_notes` then goes by folder names alone.
    std::map<std::string, std::string> by_folder;
    auto list = read_json(zip, target, format::kCollections);
    if (!list || !list->is_array()) return by_folder;
    for (const auto& collection : *list) {
        if (!collection.is_object()) continue;
        auto id = target.collection(text_of(collection, "name"), ImportTarget::Match::own,
                                    optional_text_of(collection, "icon"));
        by_folder.emplace(text_of(collection, "folder"), id);
    }
    return by_folder;
}

void import_notes(ZipReader& zip, ImportTarget& target, const std::vector<const ZipEntry*>& files) {
    // Collections come before the notes, so that their folders can be looked up and a collection
    // without notes is made as well.
    auto by_folder = import_collections(zip, target);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const auto& entry = **it;
        // Used below without a check, because `import_wexly_export` puts an entry in `files` only
        // after `entry_path` accepted the same name.
        auto path = entry_path(entry.name);
        auto bytes = target.read_text(zip, entry);
        if (!bytes) continue;
        if (!is_utf8(*bytes)) {
            target.summary().skip(entry.name, "Not UTF-8 text");
            continue;
        }
        auto read = read_markdown_note(*bytes, file_stem(path->file));
        ImportedNote note{std::move(read.title),
                          std::move(read.content),
                          read.pinned,
                          std::nullopt,
                          {read.created, read.updated}};
        // The first folder is the one all notes lie in and the second names the collection; deeper
        // ones are ignored. A note directly in the first folder has no collection. A folder the
        // list does not know is used as the collection's name.
        if (path->folders.size() > 1) {
            const auto& folder = path->folders[1];
            auto known = by_folder.find(folder);
            note.collection_id = known != by_folder.end() ? known->second : target.collection(folder);
        }
        target.note(entry.name, note);
    }
}

// Makes the columns first, then the tasks, translating each exported column id into the id given
// here. Tasks go in as listed, while notes, documents and conversations are walked backwards.
void import_tasks(ZipReader& zip, ImportTarget& target) {
    auto board = read_json(zip, target, format::kTasks);
    if (!board || !board->is_object()) return;
    std::map<std::string, std::string> column_of;  // exported id -> column here
    if (auto columns = board->find("columns"); columns != board->end() && columns->is_array()) {
        for (const auto& column : *columns) {
            if (!column.is_object()) continue;
            // Runs for each column in the list, so columns without tasks are made too, even when
            // the "tasks" list turns out to be missing.
            column_of.emplace(text_of(column, "id"),
                              target.column(text_of(column, "name"), ImportTarget::Match::own));
        }
    }
    auto tasks = board->find("tasks");
    if (tasks == board->end() || !tasks->is_array()) return;
    std::size_t number = 0;
    for (const auto& record : *tasks) {
        // Counted before the record is checked, so the number is the place in the file: after a
        // broken second record the next one is still "task 3".
        std::string source = std::string(format::kTasks) + ", task " + std::to_string(++number);
        if (!record.is_object()) {
            target.summary().skip(source, "Not a task");
            continue;
        }
        NewTask task;
        auto column = column_of.find(text_of(record, "column_id"));
        // An id that is not among the exported columns falls back to the column name the task
        // itself carries.
        task.column_id =
            column != column_of.end() ? column->second : target.column(text_of(record, "column"));
        task.title = text_of(record, "title");
        task.description = text_of(record, "description");
        task.priority = text_of(record, "priority", "medium");
        task.status = text_of(record, "status", "pending");
        task.category = optional_text_of(record, "category");
        task.due_date = optional_text_of(record, "due_date");
        std::optional<std::int64_t> progress;
        // Only a whole JSON number counts: 50 is taken, while 50.5, "50" and null leave progress
        // unset.
        if (auto found = record.find("progress"); found != record.end() && found->is_number_integer())
            progress = found->get<std::int64_t>();
        target.task(source, task, progress, times_of(record));
    }
}

// A document is made of two entries: its content, and a JSON file of the same name plus
// `kDocumentFields` with its title, type, tags and the rest. The loop goes by the content entries
// and fetches the fields beside each one.
void import_documents(ZipReader& zip, ImportTarget& target, const std::vector<const ZipEntry*>& files) {
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const auto& entry = **it;
        std::string fields_name = entry.name + std::string(format::kDocumentFields);
        // A fields file is passed over only when its document is in the archive; one left alone is
        // imported as a document of its own.
        if (entry.name.ends_with(format::kDocumentFields) &&
            zip.find(entry.name.substr(0, entry.name.size() - format::kDocumentFields.size())))
            continue;  // read with its document
        // Starts as an empty object so that a missing or broken fields file costs only the fields:
        // the title then comes from the file name and the type from its ending.
        nlohmann::json fields = nlohmann::json::object();
        if (zip.find(fields_name)) {
            auto read = read_json(zip, target, fields_name);
            if (read && read->is_object()) fields = std::move(*read);
        }
        auto content = target.read_text(zip, entry);
        if (!content) continue;
        if (!is_utf8(*content)) {
            target.summary().skip(entry.name, "Not UTF-8 text");
            continue;
        }
        auto path = entry_path(entry.name);
        NewDocument document;
        document.title = text_of(fields, "title", std::string(file_stem(path->file)));
        document.content = std::move(*content);
        document.type = text_of(fields, "type", entry.name.ends_with(".md") ? "markdown" : "text");
        document.category = optional_text_of(fields, "category");
        document.author = optional_text_of(fields, "author");
        document.file_size = optional_text_of(fields, "file_size");
        if (auto tags = fields.find("tags"); tags != fields.end() && tags->is_array())
            for (const auto& tag : *tags)
                if (tag.is_string()) document.tags.push_back(tag.get<std::string>());
        static const std::set<std::string> kTypes = {"markdown", "text", "code", "pdf", "url"};
        // Applied after the fallback above, so an unknown type in the fields file turns into
        // "text" and the document is kept.
        if (!kTypes.count(document.type)) document.type = "text";
        target.document(entry.name, document, times_of(fields));
    }
}

void import_conversations(ZipReader& zip, ImportTarget& target) {
    auto list = read_json(zip, target, format::kConversations);
    if (!list || !list->is_array()) return;
    // Counts down with an unsigned index: the test comes before the decrement, so three
    // conversations give 2, 1, 0 and an empty list gives none. `i + 1` in the source is the place
    // in the file, so the last one is handled first yet named "conversation 3".
    for (std::size_t i = list->size(); i-- > 0;) {
        const auto& conversation = (*list)[i];
        std::string source = std::string(format::kConversations) + ", conversation " + std::to_string(i + 1);
        if (!conversation.is_object()) {
            target.summary().skip(source, "Not a conversation");
            continue;
        }
        std::vector<ImportedMessage> messages;
        // Messages keep the order of the file, unlike the conversations around them. One without a
        // role or content is passed on with empty text for it.
        if (auto found = conversation.find("messages"); found != conversation.end() && found->is_array())
            for (const auto& message : *found)
                if (message.is_object())
                    messages.push_back({text_of(message, "role"), text_of(message, "content")});
        target.conversation(source, text_of(conversation, "title"), messages, times_of(conversation));
    }
}

// Leaves out the folder's own entry and those of its subfolders, whose names end in "/".
bool under(const ZipEntry& entry, std::string_view folder) {
    return entry.name.starts_with(folder) && entry.name.size() > folder.size() && entry.name.back() != '/';
}

}  // namespace

// Decides by the manifest's "format" text alone. Only `UnreadableEntry` is turned into a no; a
// damaged archive or a spent budget still throws to the caller.
bool is_wexly_export(ZipReader& zip) {
    const auto* manifest = zip.find(format::kManifest);
    if (!manifest || manifest->size > kMaxManifestBytes) return false;
    std::string bytes;
    try {
        bytes = zip.read(*manifest);
    } catch (const UnreadableEntry&) {
        return false;  // then it is a folder of files, where the manifest is listed as skipped
    }
    auto parsed = parse_bounded_json(bytes, kFileLimits);
    auto* value = std::get_if<nlohmann::json>(&parsed);
    return value && value->is_object() && text_of(*value, "format") == format::kFormat;
}

void import_wexly_export(ZipReader& zip, ImportTarget& target) {
    // Entries that need no line in the summary: the manifest has done its work, the JSON files are
    // fetched by name later, and the tasks table is passed over because tasks come from `kTasks`.
    static const std::set<std::string_view> kRead = {format::kManifest, format::kCollections, format::kTasks,
                                                     format::kTasksTable, format::kConversations};
    // Pointers into the reader's own list, which it fills only in its constructor, so they hold
    // for the whole import.
    std::vector<const ZipEntry*> notes, documents;
    for (const auto& entry : zip.entries()) {
        if (entry.name.ends_with("/") || kRead.count(entry.name)) continue;
        auto path = entry_path(entry.name);
        // Comes before the folder tests, which is what lets the import functions use the path of a
        // listed entry without checking it again.
        if (!path) {
            target.summary().skip(entry.name, kUnsafePath);
        } else if (under(entry, format::kNotes) && entry.name.ends_with(".md")) {
            notes.push_back(&entry);
        } else if (under(entry, format::kDocuments)) {
            documents.push_back(&entry);
        } else if (entry.name == format::kSettings) {
            target.summary().skip(entry.name, "Settings are not imported; they stay as they are here");
        } else {
            target.summary().skip(entry.name, "Not part of a Wexly export");
        }
    }
    import_notes(zip, target, notes);
    import_tasks(zip, target);
    import_documents(zip, target, documents);
    import_conversations(zip, target);
}

}  // namespace wexly
