/*
 * Keeps deleted records as JSON in the trash table until they are released, discarded or purged.
 * keep() copies a row while it still exists in its own table, contents() reads the copy back, and
 * release() drops the entry. The ways that remove entries for good also delete the earlier
 * versions of notes, and must do so first, because those versions are found through the trash
 * rows.
 */
#include "store/trash_repository.hpp"

#include "ids.hpp"
#include "store/row_copy.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace wexly {

namespace {

struct KindNames {
    TrashKind kind;
    const char* name;
    const char* table;
};

// The names are stored in trash.kind, so changing one would make list() skip the entries already
// saved under it, and 'note' is also written out in the versions query. A new kind needs its row
// here, since names_of falls back to the first.
constexpr std::array<KindNames, 6> kKinds{{
    {TrashKind::task, "task", "tasks"},
    {TrashKind::note, "note", "notes"},
    {TrashKind::document, "document", "knowledge_documents"},
    {TrashKind::collection, "collection", "collections"},
    {TrashKind::column, "column", "task_columns"},
    {TrashKind::conversation, "conversation", "conversations"},
}};

const KindNames& names_of(TrashKind kind) {
    for (const auto& names : kKinds)
        if (names.kind == kind) return names;
    return kKinds[0];
}

// The ISO time `days` after `iso`, in the same form as now_iso().
std::string days_after(const std::string& iso, int days) {
    std::tm parts{};
    int millis = 0;
    // Six fields are enough, so a time without milliseconds parses with millis at 0. Text that
    // does not fit comes back unchanged.
    if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis) < 6)
        return iso;
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::int64_t seconds = timegm(&parts);
    // timegm read the parts as UTC, where a day is 86400 s. 30 days after 2024-01-31T10:00:00.250Z
    // is 2024-03-01T10:00:00.250Z.
    return iso_from_millis((seconds + std::int64_t{days} * 86400) * 1000 + millis);
}

// Earlier versions belong to a note only; once it is gone for good they go too.
void drop_versions_of_discarded_notes(Connection& db, const char* which,
                                      const std::vector<std::string>& params) {
    // Looks the notes up in the trash, so it must run before their rows are deleted there. `which`
    // becomes part of the SQL and has to be fixed text, with `params` in the order of its question
    // marks.
    auto stmt = db.prepare(std::string("DELETE FROM note_versions WHERE EXISTS (SELECT 1 FROM trash WHERE "
                                       "trash.kind = 'note' AND trash.record_id = note_versions.note_id AND "
                                       "trash.user_id = note_versions.user_id AND ") +
                           which + ")");
    for (std::size_t i = 0; i < params.size(); ++i) stmt.bind(static_cast<int>(i), params[i]);
    stmt.run();
}

}  // namespace

std::optional<TrashKind> trash_kind_named(std::string_view name) {
    for (const auto& names : kKinds)
        if (name == names.name) return names.kind;
    return std::nullopt;
}

const char* name_of(TrashKind kind) { return names_of(kind).name; }
const char* table_of(TrashKind kind) { return names_of(kind).table; }

nlohmann::json to_json(const TrashItem& item, int trash_days) {
    return {{"kind", name_of(item.kind)},
            {"id", item.id},
            {"title", item.title},
            {"deleted_at", item.deleted_at},
            {"purge_at", days_after(item.deleted_at, trash_days)}};
}

// Opens no transaction of its own; TaskRepository::remove calls it inside the one that deletes the
// record. `extra` is saved beside the copy, and its "record" key is reserved for the row.
void TrashRepository::keep(TrashKind kind, const std::string& id, const std::string& title,
                           nlohmann::json extra) {
    auto rows = copy_rows(db_, table_of(kind), "id = ? AND user_id = ?", {id, user_id_});
    if (rows.empty()) return;
    extra["record"] = std::move(rows[0]);
    // A record deleted, restored and deleted again is in the trash once, as last deleted.
    db_.prepare("DELETE FROM trash WHERE user_id = ? AND kind = ? AND record_id = ?")
        .bind_all(user_id_, name_of(kind), id)
        .run();
    db_.prepare(
           "INSERT INTO trash (user_id, kind, record_id, title, deleted_at, contents) VALUES (?, ?, ?, ?, ?, "
           "?)")
        .bind_all(user_id_, name_of(kind), id, title, now_iso(), extra.dump())
        .run();
}

std::vector<TrashItem> TrashRepository::list() {
    auto stmt = db_.prepare(
        "SELECT kind, record_id, title, deleted_at FROM trash WHERE user_id = ? "
        "ORDER BY deleted_at DESC, record_id");
    stmt.bind_all(user_id_);
    std::vector<TrashItem> items;
    while (stmt.step()) {
        auto kind = trash_kind_named(stmt.text_view(0));
        // An entry whose kind has no row in kKinds is left out of the list, but stays in the
        // table.
        if (!kind) continue;
        items.push_back({*kind, stmt.text(1), stmt.text(2), stmt.text(3)});
    }
    return items;
}

std::optional<nlohmann::json> TrashRepository::contents(TrashKind kind, const std::string& id) {
    auto stmt = db_.prepare("SELECT contents FROM trash WHERE user_id = ? AND kind = ? AND record_id = ?");
    stmt.bind_all(user_id_, name_of(kind), id);
    if (!stmt.step()) return std::nullopt;
    // With exceptions off, bad JSON parses to a discarded value that is not an object, so the
    // check below catches it too. The caller gets nullopt for an entry that is not there and
    // DatabaseError for one that cannot be read.
    auto contents = nlohmann::json::parse(stmt.text_view(0), nullptr, false);
    if (!contents.is_object() || !contents.contains("record") || !contents["record"].is_object())
        throw DatabaseError(std::string("a trashed ") + name_of(kind) + " could not be read back");
    return contents;
}

void TrashRepository::release(TrashKind kind, const std::string& id) {
    db_.prepare("DELETE FROM trash WHERE user_id = ? AND kind = ? AND record_id = ?")
        .bind_all(user_id_, name_of(kind), id)
        .run();
}

bool TrashRepository::discard(TrashKind kind, const std::string& id) {
    Transaction tx(db_, user_id_);
    // The id may belong to any kind; the query's own test for 'note' keeps other kinds from
    // touching versions.
    drop_versions_of_discarded_notes(db_, "trash.user_id = ? AND trash.record_id = ?", {user_id_, id});
    release(kind, id);
    // Read straight after release(), so it counts the trash row and not the versions deleted
    // before it.
    const bool found = db_.changes() > 0;
    tx.commit();
    return found;
}

void TrashRepository::empty() {
    Transaction tx(db_, user_id_);
    drop_versions_of_discarded_notes(db_, "trash.user_id = ?", {user_id_});
    db_.prepare("DELETE FROM trash WHERE user_id = ?").bind_all(user_id_).run();
    tx.commit();
}

// Works across all users, so the transaction names none. The times are compared as text, which
// matches time order only while `cutoff` has the same ISO form as deleted_at; an entry deleted
// exactly at the cutoff stays.
int TrashRepository::purge_before(Connection& db, const std::string& cutoff) {
    Transaction tx(db);
    drop_versions_of_discarded_notes(db, "trash.deleted_at < ?", {cutoff});
    db.prepare("DELETE FROM trash WHERE deleted_at < ?").bind_all(cutoff).run();
    const int purged = db.changes();
    tx.commit();
    return purged;
}

}  // namespace wexly
