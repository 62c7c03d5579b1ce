/*
 * Saves copies of a note's title and text in note_versions and reads them back, newest first. The
 * instance methods bind both the user and the note, so a version id alone never reaches another
 * user's row, while forget_before works across users by age alone. NoteRepository calls keep
 * inside its own transaction, before it overwrites the note, and passes last_kept_at to
 * worth_keeping to decide whether a copy is due.
 */
#include "store/note_history.hpp"

#include "ids.hpp"
#include "store/note_repository.hpp"
#include "store/note_version_rules.hpp"

namespace wexly {

nlohmann::json to_json(const NoteVersion& version) {
    nlohmann::json json{{"id", version.id},
                        {"created_at", version.created_at},
                        {"title", version.title},
                        {"content_length", version.content_length}};
    // The key is left out when the text was not loaded, so entries from list carry only
    // content_length.
    if (version.content) json["content"] = *version.content;
    return json;
}

void NoteHistory::keep(const NoteRecord& note) {
    const auto now = now_millis();
    db_.prepare(
           "INSERT INTO note_versions (id, user_id, note_id, title, content, created_at) VALUES (?, ?, ?, ?, "
           "?, ?)")
        .bind_all(new_id(), user_id_, note.id, note.title, note.content, iso_from_millis(now))
        .run();
    // The 64-bit type matters: 90 days come to 7,776,000,000 ms, which does not fit in 32 bits.
    const std::int64_t day = 24 * 60 * 60 * 1000;
    // Runs after the insert, so the new copy counts towards the limit: with 50 stored it becomes
    // the 51st and the oldest goes. The id settles the order of versions with equal times, the
    // same way as in list.
    db_.prepare(
           "DELETE FROM note_versions WHERE user_id = ? AND note_id = ? AND (created_at < ? OR id NOT IN "
           "(SELECT id FROM note_versions WHERE user_id = ? AND note_id = ? ORDER BY created_at DESC, id "
           "DESC "
           "LIMIT ?))")
        .bind_all(user_id_, note.id, iso_from_millis(now - kVersionDays * day), user_id_, note.id,
                  std::int64_t{kVersionsPerNote})
        .run();
}

std::optional<std::string> NoteHistory::last_kept_at(const std::string& note_id) {
    auto stmt = db_.prepare("SELECT MAX(created_at) FROM note_versions WHERE user_id = ? AND note_id = ?");
    stmt.bind_all(user_id_, note_id);
    // MAX over no rows still returns one row, holding NULL, so the null check is what detects a
    // note without versions.
    if (!stmt.step() || stmt.is_null(0)) return std::nullopt;
    return stmt.text(0);
}

std::vector<NoteVersion> NoteHistory::list(const std::string& note_id) {
    auto stmt = db_.prepare(
        "SELECT id, title, created_at, LENGTH(content) FROM note_versions WHERE user_id = ? AND note_id = ? "
        "ORDER BY created_at DESC, id DESC");
    stmt.bind_all(user_id_, note_id);
    std::vector<NoteVersion> versions;
    while (stmt.step()) versions.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.integer(3), {}});
    return versions;
}

std::optional<NoteVersion> NoteHistory::find(const std::string& note_id, const std::string& version_id) {
    auto stmt = db_.prepare(
        "SELECT id, title, created_at, LENGTH(content), content FROM note_versions WHERE id = ? AND user_id "
        "= ? "
        "AND note_id = ?");
    stmt.bind_all(version_id, user_id_, note_id);
    if (!stmt.step()) return std::nullopt;
    return NoteVersion{stmt.text(0), stmt.text(1), stmt.text(2), stmt.integer(3), stmt.text(4)};
}

void NoteHistory::forget_before(Connection& db, const std::string& cutoff) {
    db.prepare("DELETE FROM note_versions WHERE created_at < ?").bind_all(cutoff).run();
}

}  // namespace wexly
