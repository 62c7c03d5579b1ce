/*
 * Deletes old trash and old note versions on a background thread, once at the start and then after
 * each wait of `every_`, until the destructor stops and joins it.
 */
#include "upkeep/record_expiry.hpp"

#include "http/request_log.hpp"
#include "ids.hpp"
#include "store/note_history.hpp"
#include "store/note_version_rules.hpp"
#include "store/trash_repository.hpp"

namespace wexly {

void expire_records(Database& db, int trash_days) {
    // In milliseconds and 64 bits wide: 30 days are 2,592,000,000, too many for a 32-bit int.
    constexpr std::int64_t day = 24 * 60 * 60 * 1000;
    const auto now = now_millis();
    auto lease = db.acquire();
    TrashRepository::purge_before(*lease, iso_from_millis(now - trash_days * day));
    NoteHistory::forget_before(*lease, iso_from_millis(now - kVersionDays * day));
}

RecordExpiry::RecordExpiry(Database& db, int trash_days, std::chrono::milliseconds every)
    : db_(db), trash_days_(trash_days), every_(every), thread_([this] { run(); }) {}

RecordExpiry::~RecordExpiry() {
    {
        // Set under the mutex so that the wake-up cannot fall between the thread's test of
        // `stopping_` and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecordExpiry::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Released during the database work, so the destructor can set the flag meanwhile; `join`
        // still waits for the round to end.
        lock.unlock();
        try {
            expire_records(db_, trash_days_);
        } catch (const std::exception& failure) {
            // The store is away; the next round tries again.
            log_problem(std::string("record expiry: ") + failure.what());
        }
        lock.lock();
        wake_.wait_for(lock, every_, [this] { return stopping_; });
    }
}

}  // namespace wexly
