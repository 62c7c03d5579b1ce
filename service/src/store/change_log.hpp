// The change log: one row per change of a user's records, written by the store's triggers in the
// same transaction as the change, read by the change streams and purged after a while.
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace wexly {

struct ChangeEvent {
    std::int64_t id = 0;
    std::string user_id;
    std::string kind;  // task, note, document, column, collection, conversation, settings
    std::string record_id;
    std::string op;  // created, updated, deleted
    std::int64_t revision = 0;
};

class ChangeLog {
public:
    explicit ChangeLog(Connection& connection) : db_(connection) {}

    // The highest id given to an event so far (0 before the first), purged or not.
    std::int64_t newest_id();
    // The highest id purged: a reader resuming from below it may have missed events.
    std::int64_t purged_through();
    // Every user's events after `after`, oldest first.
    std::vector<ChangeEvent> after(std::int64_t after, std::size_t limit);
    // One user's events after `after`, oldest first.
    std::vector<ChangeEvent> of_user_after(const std::string& user_id, std::int64_t after, std::size_t limit);
    // Forgets the events up to `id`, but for the newest one, which keeps the ids rising.
    void purge_through(std::int64_t id);

private:
    Connection& db_;
};

}  // namespace wexly
