// SQL for the notes table; every statement is bound to the owning user.
#include "store/note_repository.hpp"

#include "errors.hpp"
#include "ids.hpp"
#include "store/case_fold.hpp"
#include "store/json_fields.hpp"
#include "store/note_history.hpp"
#include "store/note_version_rules.hpp"
#include "store/trash_repository.hpp"

namespace wexly {
namespace {

// The column order is fixed by read_note, which reads by position; change both together. The
// trailing space lets callers append their WHERE clause directly.
constexpr const char* kSelect =
    "SELECT id, title, content, collection_id, is_pinned, created_at, updated_at, revision FROM notes ";

NoteRecord read_note(const Statement& row) {
    return {row.text(0),         row.text(1), row.text(2), row.optional_text(3),
            row.integer(4) != 0, row.text(5), row.text(6), row.integer(7)};
}

}  // namespace

nlohmann::json to_json(const NoteRecord& n) {
    return {{"id", n.id},
            {"title", n.title},
            {"content", n.content},
            {"collection_id", nullable(n.collection_id)},
            {"is_pinned", n.is_pinned},
            {"created_at", n.created_at},
            {"updated_at", n.updated_at},
            {"revision", n.revision}};
}

std::vector<NoteRecord> NoteRepository::list(const NoteQuery& query) {
    // Absent filters are bound as NULL and switch their condition off, so one statement serves
    // every combination (the cast tells PostgreSQL the type at the parameter's first use).
    auto stmt = db_.prepare(std::string(kSelect) +
                            "WHERE user_id = ? AND (CAST(?2 AS TEXT) IS NULL OR collection_id = ?2) "
                            "AND (CAST(?3 AS TEXT) IS NULL OR instr(fold_case(title), ?3) > 0 OR "
                            "instr(fold_case(content), ?3) > 0) "
                            "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?");
    // Stays empty without a search, which binds NULL and turns the condition off. Otherwise it is
    // folded like the columns it is compared with, since instr matches exactly.
    std::optional<std::string> needle;
    if (query.search) needle = fold_case(*query.search);
    // Five values for five parameters: the first "?" is 1, the filters reuse ?2 and ?3, and the
    // bare marks after them continue as 4 for LIMIT and 5 for OFFSET.
    stmt.bind_all(user_id_, query.collection_id, needle, query.limit.value_or(kNoLimit), query.skip);
    std::vector<NoteRecord> out;
    while (stmt.step()) out.push_back(read_note(stmt));
    return out;
}

std::optional<NoteRecord> NoteRepository::find(const std::string& id) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_note(stmt);
}

NoteRecord NoteRepository::create(const NewNote& note) {
    auto now = now_iso();
    // The revision is not given here or in the INSERT, so the returned record shows NoteRecord's
    // default of 1 and the table's own default has to agree with it.
    NoteRecord n{new_id(), note.title, note.content, note.collection_id, note.is_pinned, now, now};
    db_.prepare(
           "INSERT INTO notes (id, user_id, collection_id, title, content, is_pinned, created_at, "
           "updated_at) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(n.id, user_id_, n.collection_id, n.title, n.content, n.is_pinned, n.created_at,
                  n.updated_at)
        .run();
    return n;
}

std::optional<NoteRecord> NoteRepository::update(const std::string& id, const NoteChanges& changes,
                                                 const ExpectedRevision& expected) {
    // Opened before the read, so that the revision check, the copy into the history and the UPDATE
    // all belong to one transaction.
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return std::nullopt;
    require_revision(expected, *current, "note");
    // Fields absent from the changes keep their stored values, because write always sets all the
    // editable columns.
    NoteRecord changed = *current;
    if (changes.title) changed.title = *changes.title;
    if (changes.content) changed.content = *changes.content;
    // Two levels of optional: an empty outer value skips this line, while an outer value holding
    // an empty inner one clears the collection.
    if (changes.collection_id) changed.collection_id = *changes.collection_id;
    if (changes.is_pinned) changed.is_pinned = *changes.is_pinned;
    NoteHistory history(db_, user_id_);
    // Only the content is compared, so changing just the title, the pin or the collection keeps no
    // version. A note without versions is timed from its creation: a small edit 5 minutes after it
    // keeps nothing, one after 11 minutes keeps the old text.
    if (worth_keeping(current->content, changed.content,
                      history.last_kept_at(id).value_or(current->created_at), now_millis()))
        history.keep(*current);
    write(changed);
    tx.commit();
    return changed;
}

std::optional<NoteRecord> NoteRepository::restore_version(const std::string& id,
                                                          const std::string& version_id,
                                                          const ExpectedRevision& expected) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return std::nullopt;
    require_revision(expected, *current, "note");
    NoteHistory history(db_, user_id_);
    // Read before history.keep, which may prune this very row: with 50 versions stored, restoring
    // the oldest pushes it out of the table, but its text is already in memory.
    auto version = history.find(id, version_id);
    if (!version) throw not_found("Version not found");
    // The text it replaces becomes a version too, so the restore can itself be undone.
    history.keep(*current);
    // Starts from the current note, so its collection, pin and creation time stay as they are;
    // only the title and text come from the version. The revision goes on counting up from the
    // current one.
    NoteRecord restored = *current;
    restored.title = version->title;
    restored.content = version->content.value_or("");
    write(restored);
    tx.commit();
    return restored;
}

// Changes its argument as well as the row, so callers can return the record without reading it
// again. The two increments agree because the record was read in the same transaction: a stored 4
// becomes 5 in both places.
void NoteRepository::write(NoteRecord& note) {
    note.updated_at = now_iso();
    ++note.revision;
    db_.prepare(
           "UPDATE notes SET title = ?, content = ?, collection_id = ?, is_pinned = ?, updated_at = ?, "
           "revision = revision + 1 WHERE id = ? AND user_id = ?")
        .bind_all(note.title, note.content, note.collection_id, note.is_pinned, note.updated_at, note.id,
                  user_id_)
        .run();
}

bool NoteRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return false;
    require_revision(expected, *current, "note");
    // Done while the note's row still exists, and in the same transaction as the DELETE, so the
    // trash entry and the removal are committed together.
    TrashRepository(db_, user_id_).keep(TrashKind::note, id, current->title);
    db_.prepare("DELETE FROM notes WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    tx.commit();
    return true;
}

}  // namespace wexly
