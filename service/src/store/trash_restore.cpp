/*
 * Runs a restore as one transaction: the kept copy is read, its row is fitted to the tables as
 * they are now and inserted, then the trash item is released and the record read back through its
 * repository. The fitting helpers edit the JSON row in place, so they must run before insert_row.
 * Messages and the notes of a collection follow after it, because they refer to the inserted row
 * by its id.
 */
#include "store/trash_restore.hpp"

#include "errors.hpp"
#include "store/collection_repository.hpp"
#include "store/column_repository.hpp"
#include "store/conversation_repository.hpp"
#include "store/document_repository.hpp"
#include "store/note_repository.hpp"
#include "store/ordered_rows.hpp"
#include "store/row_copy.hpp"
#include "store/task_repository.hpp"

namespace wexly {

namespace {

// A missing column, a null and a value that is not a string all read as empty text, so callers
// need no checks of their own.
std::string text_of(const nlohmann::json& row, const char* column) {
    const auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Expects numbers kept as text, the form in which this code writes them back: a revision of "5"
// reads as 5 and is restored as "7". Empty or out-of-range text makes stoll throw and counts as 0.
std::int64_t number_of(const nlohmann::json& row, const char* column) {
    try {
        return std::stoll(text_of(row, column));
    } catch (const std::exception&) {
        return 0;
    }
}

bool row_exists(Connection& db, const char* table, const std::string& id, const std::string& user_id) {
    // A table name cannot be bound as a parameter, so it is joined into the SQL and must come from
    // the code itself, never from input.
    auto stmt = db.prepare(std::string("SELECT 1 FROM ") + table + " WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id);
    return stmt.step();
}

// Puts the row at its old place in an ordered list, clamped to the list as it is now.
void take_old_place(Connection& db, nlohmann::json& row, const OrderedList& list) {
    // The size is taken and the others are shifted before the row is inserted, so the row neither
    // counts itself nor gets moved.
    const auto at = clamp_position(number_of(row, "position"), list_size(db, list));
    shift_positions(db, list, at, +1);
    row["position"] = std::to_string(at);
}

void fit_task(Connection& db, const std::string& user_id, nlohmann::json& row) {
    auto column = text_of(row, "column_id");
    // The column has to be settled first, since the place taken below is a place among that
    // column's tasks.
    if (!row_exists(db, "task_columns", column, user_id)) {
        auto columns = ColumnRepository(db, user_id).create_defaults();
        column = columns.front().id;
        row["column_id"] = column;
    }
    take_old_place(db, row, {"tasks", "user_id = ? AND column_id = ?", {user_id, column}});
}

void fit_note(Connection& db, const std::string& user_id, nlohmann::json& row) {
    const auto collection = row.find("collection_id");
    if (collection != row.end() && collection->is_string() &&
        !row_exists(db, "collections", collection->get<std::string>(), user_id))
        *collection = nullptr;
}

// The notes that were in the collection when it was deleted and have not been put elsewhere since.
void gather_notes(Connection& db, const std::string& user_id, const std::string& collection_id,
                  const nlohmann::json& note_ids) {
    // Indexing the contents with an absent "notes" key yields null, which ends here with nothing
    // to gather.
    if (!note_ids.is_array()) return;
    for (const auto& note : note_ids) {
        if (!note.is_string()) continue;
        // An id whose note no longer exists matches no row and is passed over.
        db.prepare(
              "UPDATE notes SET collection_id = ?, revision = revision + 1 WHERE id = ? AND user_id = ? AND "
              "collection_id IS NULL")
            .bind_all(collection_id, note.get<std::string>(), user_id)
            .run();
    }
}

nlohmann::json record_as_shown(Connection& db, const std::string& user_id, TrashKind kind,
                               const std::string& id) {
    // The results of find() are used unchecked, so this may run only once the row has been
    // inserted.
    switch (kind) {
        case TrashKind::task:
            return to_json(*TaskRepository(db, user_id).find(id));
        case TrashKind::note:
            return to_json(*NoteRepository(db, user_id).find(id));
        case TrashKind::document:
            return to_json(*DocumentRepository(db, user_id).find(id));
        case TrashKind::collection:
            return to_json(*CollectionRepository(db, user_id).find(id));
        case TrashKind::column:
            return to_json(*ColumnRepository(db, user_id).find(id));
        case TrashKind::conversation:
            return to_json(*ConversationRepository(db, user_id).find(id));
    }
    return nullptr;
}

}  // namespace

std::optional<nlohmann::json> restore_from_trash(Connection& db, const std::string& user_id, TrashKind kind,
                                                 const std::string& id) {
    Transaction tx(db, user_id);
    TrashRepository trash(db, user_id);
    auto contents = trash.contents(kind, id);
    if (!contents) return std::nullopt;
    if (row_exists(db, table_of(kind), id, user_id))
        throw conflict(std::string("This ") + name_of(kind) + " already exists");

    auto& row = (*contents)["record"];
    // The arguments overrule whatever id and owner the copy holds.
    row["id"] = id;
    row["user_id"] = user_id;
    // Past the revision its deletion was announced with, so every window takes it as news.
    row["revision"] = std::to_string(number_of(row, "revision") + 2);
    if (kind == TrashKind::task) fit_task(db, user_id, row);
    if (kind == TrashKind::note) fit_note(db, user_id, row);
    if (kind == TrashKind::column) take_old_place(db, row, {"task_columns", "user_id = ?", {user_id}});
    insert_row(db, table_of(kind), row);

    if (kind == TrashKind::conversation && (*contents)["messages"].is_array()) {
        for (auto& message : (*contents)["messages"]) {
            message["conversation_id"] = id;
            insert_row(db, "messages", message);
        }
    }
    if (kind == TrashKind::collection) gather_notes(db, user_id, id, (*contents)["notes"]);

    // Released in the same transaction as the insert, so the commit moves the record from the
    // trash to its table in one step.
    trash.release(kind, id);
    auto shown = record_as_shown(db, user_id, kind, id);
    tx.commit();
    return shown;
}

}  // namespace wexly
