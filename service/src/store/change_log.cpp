// SQL for the change log; the rows themselves are written by triggers (see the migrations).
#include "store/change_log.hpp"

namespace wexly {

namespace {

// Reads change events in id order and purges old ones. The readers share this column list, whose
// order read_events depends on. A reader pages by passing the last id it saw as the next `after`.
constexpr const char* kSelect = "SELECT id, user_id, kind, record_id, op, revision FROM change_events ";

std::vector<ChangeEvent> read_events(Statement& stmt) {
    std::vector<ChangeEvent> events;
    while (stmt.step())
        events.push_back(
            {stmt.integer(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4), stmt.integer(5)});
    return events;
}

}  // namespace

std::int64_t ChangeLog::newest_id() {
    // The purge keeps the newest row, so the highest id is always there once one was given.
    auto stmt = db_.prepare("SELECT COALESCE(MAX(id), 0) FROM change_events");
    return stmt.step() ? stmt.integer(0) : 0;
}

std::int64_t ChangeLog::purged_through() {
    auto stmt = db_.prepare("SELECT purged_through FROM change_log");
    return stmt.step() ? stmt.integer(0) : 0;
}

std::vector<ChangeEvent> ChangeLog::after(std::int64_t after, std::size_t limit) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id > ? ORDER BY id LIMIT ?");
    stmt.bind_all(after, static_cast<std::int64_t>(limit));
    return read_events(stmt);
}

std::vector<ChangeEvent> ChangeLog::of_user_after(const std::string& user_id, std::int64_t after,
                                                  std::size_t limit) {
    // The user filter applies before the limit, so other users' events take up none of it.
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id > ? AND user_id = ? ORDER BY id LIMIT ?");
    stmt.bind_all(after, user_id, static_cast<std::int64_t>(limit));
    return read_events(stmt);
}

void ChangeLog::purge_through(std::int64_t id) {
    // The mark and the deletion are committed together.
    Transaction transaction(db_);
    // The mark only rises: with 50 stored, purging through 40 leaves it.
    db_.prepare("UPDATE change_log SET purged_through = ? WHERE purged_through < ?").bind_all(id, id).run();
    // With ids 1 to 10, purging through 10 deletes 1 to 9 and keeps 10, though the mark says 10.
    db_.prepare("DELETE FROM change_events WHERE id <= ? AND id < (SELECT MAX(id) FROM change_events)")
        .bind_all(id)
        .run();
    transaction.commit();
}

}  // namespace wexly
