// SQL for the notes table; every statement is bound to the owning user.
#include "store/note_repository.hpp"

#include "ids.hpp"
#include "store/case_fold.hpp"
#include "store/json_fields.hpp"

namespace wexly {
namespace {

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
    std::optional<std::string> needle;
    if (query.search) needle = fold_case(*query.search);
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
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return std::nullopt;
    require_revision(expected, *current, "note");
    if (changes.title) current->title = *changes.title;
    if (changes.content) current->content = *changes.content;
    if (changes.collection_id) current->collection_id = *changes.collection_id;
    if (changes.is_pinned) current->is_pinned = *changes.is_pinned;
    current->updated_at = now_iso();
    ++current->revision;
    db_.prepare(
           "UPDATE notes SET title = ?, content = ?, collection_id = ?, is_pinned = ?, updated_at = ?, "
           "revision = revision + 1 WHERE id = ? AND user_id = ?")
        .bind_all(current->title, current->content, current->collection_id, current->is_pinned,
                  current->updated_at, id, user_id_)
        .run();
    tx.commit();
    return current;
}

bool NoteRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return false;
    require_revision(expected, *current, "note");
    db_.prepare("DELETE FROM notes WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    tx.commit();
    return true;
}

}  // namespace wexly
