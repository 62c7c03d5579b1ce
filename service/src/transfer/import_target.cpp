// Limits are those of the JSON routes, so an imported record is one the API could have made.
#include "transfer/import_target.hpp"

#include "errors.hpp"
#include "http/json_body.hpp"
#include "store/collection_repository.hpp"
#include "store/column_repository.hpp"
#include "store/conversation_repository.hpp"
#include "store/note_repository.hpp"
#include "task_fields.hpp"

#include <regex>

namespace wexly {
namespace {

// At most `limit` characters, cut at a character boundary.
std::string cut_to_characters(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls just before the
        // character that is one too many. With a limit of 2, "aéb" (four bytes) is cut at byte 3
        // and gives "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > limit)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

// Callers run this before they write anything, so a refused record leaves nothing half made. Only
// status 422 becomes a skipped line; any other error goes on to the caller and ends the import
// before its commit.
template <typename Checks>
bool ImportTarget::fits(const std::string& source, Checks checks) {
    try {
        checks();
        return true;
    } catch (const ApiError& refusal) {
        if (refusal.status() != 422) throw;
        summary_.skip(source, refusal.what());
        return false;
    }
}

std::optional<std::string> ImportTarget::read(ZipReader& zip, const ZipEntry& entry) {
    try {
        return zip.read(entry);
    } catch (const UnreadableEntry& reason) {
        summary_.skip(entry.name, reason.what());
        return std::nullopt;
    }
}

std::optional<std::string> ImportTarget::read_text(ZipReader& zip, const ZipEntry& entry) {
    // Four bytes at most for each character a body may hold.
    if (entry.size > 4 * kBody.max) {
        summary_.skip(entry.name,
                      "Longer than a note or document may be (" + std::to_string(kBody.max) + " characters)");
        return std::nullopt;
    }
    return read(zip, entry);
}

// Equal names keep the order they were added in. With two collections "Plans", the first `own`
// request gets the first, the second gets the other, and a third gets nothing, so the caller makes
// a new one. A `shared` request takes the first and marks nothing as owned.
std::optional<std::string> ImportTarget::Named::find(const std::string& name, Match match) {
    auto [first, last] = ids.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (match == Match::shared) return it->second;
        if (owned.insert(it->second).second) return it->second;
    }
    return std::nullopt;
}

std::string ImportTarget::collection(const std::string& wanted, Match match,
                                     const std::optional<std::string>& icon) {
    CollectionRepository collections(db_, user_id_);
    if (!collections_) {
        collections_.emplace();
        for (const auto& c : collections.list()) collections_->ids.emplace(c.name, c.id);
    }
    // The cut name is used for both lookup and storing, so a name over the limit finds the same
    // collection again when the next file asks for it.
    auto name = cut_to_characters(wanted, kName.max);
    if (name.empty()) name = "Imported";
    if (auto found = collections_->find(name, match)) return *found;
    std::optional<std::string> kept_icon;
    // An icon that is too long is dropped, and the collection is still made. A collection found by
    // name returned above, so its icon stays as it is.
    if (icon && character_count(*icon) <= kLabel.max) kept_icon = icon;
    auto made = collections.create(name, kept_icon);
    ++summary_.collections;
    // The new id joins the names read earlier; without this the next note of the same folder would
    // make a second collection.
    collections_->ids.emplace(name, made.id);
    // Marked here because find() marks only ids it hands out itself; otherwise the next `own`
    // request of this name would be given this one too.
    if (match == Match::own) collections_->owned.insert(made.id);
    return made.id;
}

// Works as collection() does, except that an empty name means the board's first column, and
// columns made here are not counted in the summary.
std::string ImportTarget::column(const std::string& wanted, Match match) {
    ColumnRepository columns(db_, user_id_);
    if (!columns_) {
        columns_.emplace();
        for (const auto& c : columns.list()) columns_->ids.emplace(c.name, c.id);
    }
    auto name = cut_to_characters(wanted, kName.max);
    if (name.empty()) return first_column();
    if (auto found = columns_->find(name, match)) return *found;
    auto made = columns.create(name, std::nullopt);
    columns_->ids.emplace(name, made.id);
    if (match == Match::own) columns_->owned.insert(made.id);
    return made.id;
}

std::string ImportTarget::first_column() {
    ColumnRepository columns(db_, user_id_);
    auto list = columns.list();
    if (!list.empty()) return list.front().id;
    columns_.reset();  // read again on next use, with the columns made here
    return columns.create_defaults().front().id;
}

void ImportTarget::note(const std::string& source, const ImportedNote& note) {
    if (!fits(source, [&] {
            require_length("title", note.title, kNoteTitle);
            require_length("content", note.content, kBody);
        }))
        return;
    // A failure from here on is not turned into a skip: it leaves through the caller, and the
    // transaction is not committed.
    auto made =
        NoteRepository(db_, user_id_).create({note.title, note.content, note.collection_id, note.pinned});
    keep_times("notes", made.id, note.times);
    ++summary_.notes;
}

void ImportTarget::task(const std::string& source, const NewTask& task, std::optional<std::int64_t> progress,
                        const RecordTimes& times) {
    if (!fits(source, [&] {
            require_length("title", task.title, kTitle);
            require_length("description", task.description, kBody);
            if (task.category) require_length("category", *task.category, kLabel);
            require_one_of("priority", task.priority, kTaskPriorities);
            require_one_of("status", task.status, kTaskStatuses);
            if (task.due_date && !is_due_date(*task.due_date))
                throw invalid("The due date '" + *task.due_date + "' is not a date (YYYY-MM-DD)");
            // Both ends are allowed: 0 and 100 pass, -1 and 101 skip the task.
            if (progress && (*progress < 0 || *progress > 100))
                throw invalid("Progress must be from 0 to 100");
        }))
        return;
    TaskRepository tasks(db_, user_id_);
    auto made = tasks.create(task);
    if (progress) {
        TaskChanges changes;
        changes.progress = progress;
        tasks.update(made.id, changes);
    }
    // Comes after the progress update, so that whatever the update does to updated_at gives way to
    // the time from the file.
    keep_times("tasks", made.id, times);
    ++summary_.tasks;
}

void ImportTarget::document(const std::string& source, const NewDocument& document,
                            const RecordTimes& times) {
    if (!fits(source, [&] {
            require_length("title", document.title, kTitle);
            require_length("content", document.content, kBody);
            if (document.category) require_length("category", *document.category, kLabel);
            if (document.author) require_length("author", *document.author, kLabel);
            if (document.file_size) require_length("file_size", *document.file_size, kLabel);
            // Exactly kMaxTags tags still pass. One tag over the length limit skips the whole
            // document, not just that tag.
            if (document.tags.size() > kMaxTags)
                throw invalid("More than " + std::to_string(kMaxTags) + " tags");
            for (const auto& tag : document.tags) require_length("tags", tag, kLabel);
        }))
        return;
    auto made = DocumentRepository(db_, user_id_).create(document);
    keep_times("knowledge_documents", made.id, times);
    ++summary_.documents;
}

void ImportTarget::conversation(const std::string& source, const std::string& title,
                                const std::vector<ImportedMessage>& messages, const RecordTimes& times) {
    if (!fits(source, [&] {
            require_length("title", title, kTitle);
            // All messages are checked before the conversation is made, so one bad message skips
            // it whole and no conversation is left with only part of its messages.
            for (const auto& message : messages) {
                require_one_of("role", message.role, {"user", "assistant"});
                require_length("content", message.content, kBody);
            }
        }))
        return;
    ConversationRepository conversations(db_, user_id_);
    auto made = conversations.create(title);
    // Added in the order of the list, and before keep_times, so that the file's times are the last
    // ones written.
    for (const auto& message : messages) conversations.add_message(made.id, message.role, message.content);
    keep_times("conversations", made.id, times);
    ++summary_.conversations;
}

namespace {

// "2026-03-05T09:04:00.123Z", as now_iso() writes: times are compared and sorted as texts, so any
// other form would put the record out of order.
bool is_stored_time(const std::string& text) {
    // The whole text must match. "2026-03-05T09:04:00Z" is refused for its missing milliseconds:
    // as text it would sort after "2026-03-05T09:04:00.123Z", since 'Z' is greater than '.'.
    static const std::regex stored(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    return std::regex_match(text, stored);
}

}  // namespace

void ImportTarget::keep_times(const char* table, const std::string& id, const RecordTimes& times) {
    // Both times or neither: if one is missing or in another form, such as a plain date in a
    // note's front matter, the record keeps the times it got when it was made.
    if (!times.created_at || !times.updated_at || !is_stored_time(*times.created_at) ||
        !is_stored_time(*times.updated_at))
        return;
    // A placeholder cannot stand for a table name, so `table` is joined into the statement and
    // must stay a literal from this class. The values are bound in the order of the question
    // marks.
    db_.prepare(std::string("UPDATE ") + table +
                " SET created_at = ?, updated_at = ? WHERE id = ? AND user_id = ?")
        .bind_all(*times.created_at, *times.updated_at, id, user_id_)
        .run();
}

}  // namespace wexly
