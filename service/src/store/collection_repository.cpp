// SQL for the collections table; every statement is bound to the owning user.
#include "store/collection_repository.hpp"

#include "ids.hpp"
#include "store/json_fields.hpp"
#include "store/trash_repository.hpp"

namespace wexly {
namespace {

// Stores one user's note collections and turns them into JSON. Reads share this column list, which
// read_collection takes by index, so the two must change together. Update and remove follow one
// path inside a transaction: find the row, check the expected revision, write, commit. Removal
// also records the collection in the trash and detaches its notes.
constexpr const char* kSelect = "SELECT id, name, icon, created_at, updated_at, revision FROM collections ";

CollectionRecord read_collection(const Statement& row) {
    return {row.text(0), row.text(1), row.optional_text(2), row.text(3), row.text(4), row.integer(5)};
}

}  // namespace

nlohmann::json to_json(const CollectionRecord& c) {
    nlohmann::json json = {{"id", c.id},
                           {"name", c.name},
                           {"created_at", c.created_at},
                           {"updated_at", c.updated_at},
                           {"revision", c.revision}};
    put_present(json, "icon", c.icon);
    return json;
}

std::vector<CollectionRecord> CollectionRepository::list() {
    // The rowid settles the order of collections created at the same timestamp.
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE user_id = ? ORDER BY created_at, rowid");
    stmt.bind_all(user_id_);
    std::vector<CollectionRecord> out;
    while (stmt.step()) out.push_back(read_collection(stmt));
    return out;
}

// A collection of another user gives the same empty result as an unknown id.
std::optional<CollectionRecord> CollectionRepository::find(const std::string& id) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_collection(stmt);
}

CollectionRecord CollectionRepository::create(const std::string& name,
                                              const std::optional<std::string>& icon) {
    auto now = now_iso();
    // The revision is not passed here or in the insert, so the returned record carries the
    // struct's initial 1.
    CollectionRecord c{new_id(), name, icon, now, now};
    db_.prepare(
           "INSERT INTO collections (id, user_id, name, icon, created_at, updated_at) VALUES (?, ?, ?, ?, ?, "
           "?)")
        .bind_all(c.id, user_id_, c.name, c.icon, c.created_at, c.updated_at)
        .run();
    return c;
}

std::optional<CollectionRecord> CollectionRepository::update(const std::string& id,
                                                             const CollectionChanges& changes,
                                                             const ExpectedRevision& expected) {
    // Opened before the read, so the revision check and the write belong to one transaction.
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return std::nullopt;
    require_revision(expected, *current, "collection");
    if (changes.name) current->name = *changes.name;
    // The inner optional is assigned as a whole: an icon replaces the old one, an empty inner
    // value stores NULL, and an absent outer value keeps what is there.
    if (changes.icon) current->icon = *changes.icon;
    current->updated_at = now_iso();
    // Mirrors the increment in the SQL below, so the caller gets the revision now stored: 4
    // becomes 5 in both.
    ++current->revision;
    db_.prepare(
           "UPDATE collections SET name = ?, icon = ?, updated_at = ?, revision = revision + 1 "
           "WHERE id = ? AND user_id = ?")
        .bind_all(current->name, current->icon, current->updated_at, id, user_id_)
        .run();
    tx.commit();
    return current;
}

bool CollectionRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return false;
    require_revision(expected, *current, "collection");
    // It comes back from the trash with the notes it holds now.
    auto notes = nlohmann::json::array();
    {
        // The note ids are gathered before the update below clears collection_id; after it, this
        // query would find none.
        auto stmt = db_.prepare("SELECT id FROM notes WHERE collection_id = ? AND user_id = ?");
        stmt.bind_all(id, user_id_);
        while (stmt.step()) notes.push_back(stmt.text(0));
    }
    TrashRepository(db_, user_id_)
        .keep(TrashKind::collection, id, current->name, {{"notes", std::move(notes)}});
    // The notes stay, out of any collection: a change of each of them.
    db_.prepare(
           "UPDATE notes SET collection_id = NULL, revision = revision + 1 WHERE collection_id = ? AND "
           "user_id = ?")
        .bind_all(id, user_id_)
        .run();
    db_.prepare("DELETE FROM collections WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    tx.commit();
    return true;
}

}  // namespace wexly
