// Where an instance learns that changes were committed: its own writes to a SQLite file, or the
// announcements of every instance on a shared PostgreSQL database.
#pragma once

#include "store/change_log.hpp"
#include "store/database.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace wexly {

class ChangeSource {
public:
    virtual ~ChangeSource() = default;
    // Waits up to `timeout` for committed changes and returns them, oldest first. Sets `lost` when
    // changes may have been missed (the source was cut off for a while).
    virtual std::vector<ChangeEvent> wait(std::chrono::milliseconds timeout, bool& lost) = 0;
    // Makes a waiting wait() return at once.
    virtual void interrupt() = 0;
};

// SQLite commits one writer at a time, so the log's ids rise in commit order: after each write,
// and once a second for writers in other processes, the source reads past the last id it handed out.
class SqliteChangeSource : public ChangeSource {
public:
    explicit SqliteChangeSource(Database& db);
    ~SqliteChangeSource() override;
    std::vector<ChangeEvent> wait(std::chrono::milliseconds timeout, bool& lost) override;
    void interrupt() override;

private:
    Database& db_;
    std::int64_t handed_out_ = 0;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool written_ = false;
    bool interrupted_ = false;
};

// The source for several instances on one PostgreSQL database (see postgresql_change_source.cpp).
std::unique_ptr<ChangeSource> postgresql_change_source(const std::string& url);

}  // namespace wexly
