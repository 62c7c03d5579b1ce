// Woken by the pool whenever a borrowed connection wrote rows; reads the log past its last id.
// Another process may write to the same file too, so the log is also read once a second.
#include "changes/change_source.hpp"

namespace wexly {

namespace {
constexpr std::size_t kBatch = 500;
constexpr std::chrono::milliseconds kLookEvery{1000};
}  // namespace

SqliteChangeSource::SqliteChangeSource(Database& db) : db_(db) {
    {
        auto lease = db_.acquire();
        handed_out_ = ChangeLog(*lease).newest_id();
    }
    db_.on_rows_written([this] {
        {
            std::lock_guard lock(mutex_);
            written_ = true;
        }
        woken_.notify_one();
    });
}

// The service has stopped serving by now, so no writer calls the listener any more.
SqliteChangeSource::~SqliteChangeSource() { db_.on_rows_written(nullptr); }

std::vector<ChangeEvent> SqliteChangeSource::wait(std::chrono::milliseconds timeout, bool&) {
    {
        std::unique_lock lock(mutex_);
        woken_.wait_for(lock, std::min(timeout, kLookEvery), [this] { return written_ || interrupted_; });
        if (interrupted_) return {};
        written_ = false;
    }
    std::vector<ChangeEvent> events;
    auto lease = db_.acquire();
    ChangeLog log(*lease);
    for (;;) {
        auto batch = log.after(handed_out_, kBatch);
        if (batch.empty()) break;
        handed_out_ = batch.back().id;
        events.insert(events.end(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
        if (batch.size() < kBatch) break;
    }
    return events;
}

void SqliteChangeSource::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    woken_.notify_all();
}

}  // namespace wexly
