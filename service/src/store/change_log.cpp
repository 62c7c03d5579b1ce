// SQL for the change log; the rows themselves are written by triggers (see the migrations).
#include "store/change_log.hpp"

namespace wexly {

namespace {

constexpr const char* kSelect = "SELECT id, user_id, kind, record_id, op, revision FROM change_events ";

std::vector<ChangeEvent> read_events(Statement& stmt) {
    std::vector<ChangeEvent> events;
    while (stmt.step())
        events.push_back(
            {stmt.integer(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4), stmt.integer(5)});
    return events;
}

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t ChangeLog::newest_id() {
    // SQLite keeps its highest id given even once that row is gone; PostgreSQL's sequence may be
    // ahead of what has committed, so the log's own rows and purge mark tell instead.
    auto stmt =
        db_.prepare(db_.kind() == StoreKind::sqlite
                        ? "SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'change_events'), 0)"
                        : "SELECT GREATEST(COALESCE((SELECT MAX(id) FROM change_events), 0), "
                          "(SELECT purged_through FROM change_log))");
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
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?");
    stmt.bind_all(user_id, after, static_cast<std::int64_t>(limit));
    return read_events(stmt);
}

void ChangeLog::purge_older_than(std::chrono::milliseconds age) {
    const std::int64_t cutoff = now_ms() - age.count();
    Transaction transaction(db_);
    std::int64_t newest_purged = 0;
    {
        auto stmt = db_.prepare("SELECT COALESCE(MAX(id), 0) FROM change_events WHERE at_ms < ?");
        stmt.bind_all(cutoff);
        if (stmt.step()) newest_purged = stmt.integer(0);
    }
    if (newest_purged == 0) return;
    db_.prepare("UPDATE change_log SET purged_through = ? WHERE purged_through < ?")
        .bind_all(newest_purged, newest_purged)
        .run();
    db_.prepare("DELETE FROM change_events WHERE id <= ?").bind_all(newest_purged).run();
    transaction.commit();
}

}  // namespace wexly
