// One thread per instance, whatever the number of streams.
#include "changes/change_feed.hpp"

#include "http/request_log.hpp"

namespace wexly {

// Runs a background thread that waits on the source, publishes what arrives to the hub, and
// between waits sends keep-alives and purges the log. thread_ is declared last, so the other
// members are ready when run starts. Only that thread uses marks_, which therefore needs no lock.
// The destructor must set stopping_ before it interrupts the source, or the loop could begin
// another wait and hold up the join.
ChangeFeed::ChangeFeed(Database& db, ChangeHub& hub, std::unique_ptr<ChangeSource> source,
                       ChangeFeedTimes times)
    : db_(db), hub_(hub), source_(std::move(source)), times_(times), thread_([this] { run(); }) {}

ChangeFeed::~ChangeFeed() {
    stopping_ = true;
    source_->interrupt();
    thread_.join();
}

void ChangeFeed::run() {
    using clock = std::chrono::steady_clock;
    auto next_keep_alive = clock::now() + times_.keep_alive;
    auto next_purge = clock::now();
    bool failing = false;
    while (!stopping_) {
        const auto now = clock::now();
        try {
            if (now >= next_purge) {
                // Moved on before the purge, so one that throws is not repeated until the next
                // period.
                next_purge = now + times_.purge_every;
                purge();
            }
            if (now >= next_keep_alive) {
                next_keep_alive = now + times_.keep_alive;
                hub_.keep_alive();
            }
            const auto until = std::min(next_purge, next_keep_alive);
            // The work above may have overrun the nearer deadline and made this negative, hence
            // the floor of 1 ms.
            auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now());
            bool lost = false;
            auto events = source_->wait(std::max(timeout, std::chrono::milliseconds(1)), lost);
            if (lost) {
                auto lease = db_.acquire();
                hub_.resync_all(ChangeLog(*lease).newest_id());
            }
            if (!events.empty()) hub_.publish(events);
            failing = false;
        } catch (const std::exception& failure) {
            // The database is away; the next round tries again, and readers resume from their ids.
            if (!failing) log_problem(std::string("change feed: ") + failure.what());
            failing = true;
            // About a second in ten short naps, so a stop is noticed within roughly 100 ms.
            for (int i = 0; i < 10 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

void ChangeFeed::purge() {
    const auto now = std::chrono::steady_clock::now();
    auto lease = db_.acquire();
    ChangeLog log(*lease);
    marks_.emplace_back(now, log.newest_id());
    std::int64_t through = 0;
    // With 15 minutes of retention, a mark taken at minute 0 falls due at minute 15. When several
    // are due, the newest of them decides. Marks start empty, so nothing is purged during the
    // first retention period.
    while (!marks_.empty() && now - marks_.front().first >= times_.retention) {
        through = marks_.front().second;
        marks_.pop_front();
    }
    if (through > 0) log.purge_through(through);
}

std::unique_ptr<ChangeSource> change_source_for(Database& db) {
    if (db.kind() == StoreKind::postgresql) return postgresql_change_source(db.location().postgresql_url);
    return std::make_unique<SqliteChangeSource>(db);
}

}  // namespace wexly
