// Lets records go once they are past keeping: trash items older than the configured days and note
// versions older than their limit. A thread of its own, waking hourly (and once at start); the
// work is one indexed DELETE per table, so the hour is not a burden on a large store.
#pragma once

#include "store/database.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace wexly {

// Purges once, as of now.
void expire_records(Database& db, int trash_days);

class RecordExpiry {
public:
    RecordExpiry(Database& db, int trash_days, std::chrono::milliseconds every = std::chrono::hours(1));
    ~RecordExpiry();
    RecordExpiry(const RecordExpiry&) = delete;
    RecordExpiry& operator=(const RecordExpiry&) = delete;

private:
    void run();

    Database& db_;
    int trash_days_;
    std::chrono::milliseconds every_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace wexly
