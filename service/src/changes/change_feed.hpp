// The thread that carries committed changes from the source to the streams, and keeps the
// streams and the log in shape: a keep-alive line now and then, old events purged.
#pragma once

#include "changes/change_hub.hpp"
#include "changes/change_source.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <utility>

namespace wexly {

struct ChangeFeedTimes {
    std::chrono::milliseconds keep_alive{std::chrono::seconds(20)};
    std::chrono::milliseconds purge_every{std::chrono::minutes(1)};
    // Events are kept at least this long for readers that resume.
    std::chrono::milliseconds retention{std::chrono::minutes(15)};
};

class ChangeFeed {
public:
    ChangeFeed(Database& db, ChangeHub& hub, std::unique_ptr<ChangeSource> source,
               ChangeFeedTimes times = {});
    ~ChangeFeed();
    ChangeFeed(const ChangeFeed&) = delete;
    ChangeFeed& operator=(const ChangeFeed&) = delete;

private:
    void run();
    // Marks where the log stands now, and purges what was written before the oldest mark that is
    // past the retention: the log itself keeps no times.
    void purge();

    Database& db_;
    ChangeHub& hub_;
    std::unique_ptr<ChangeSource> source_;
    ChangeFeedTimes times_;
    std::atomic<bool> stopping_{false};
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::int64_t>> marks_;
    std::thread thread_;
};

// The source that fits the store.
std::unique_ptr<ChangeSource> change_source_for(Database& db);

}  // namespace wexly
