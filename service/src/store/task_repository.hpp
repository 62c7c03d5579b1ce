// Tasks of one user: listing with filters in board order, and the position rules for
// inserting, moving and removing cards.
#pragma once

#include "expected_revision.hpp"
#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

// A task as stored, owning its texts; TaskView borrows the same row during a listing.
struct Task {
    std::string id;
    std::string column_id;
    std::string title;
    std::string description;
    std::string priority;
    std::string status;
    std::optional<std::string> category;
    std::optional<std::string> due_date;
    std::int64_t position = 0;
    std::string created_at;
    std::string updated_at;
    std::optional<std::int64_t> progress;  // 0 to 100
    std::int64_t revision = 1;
};

// A task as read from a row, valid only during the visit callback: no copies for big listings.
struct TaskView {
    std::string_view id, column_id, title, description, priority, status;
    std::optional<std::string_view> category, due_date;
    std::int64_t position = 0;
    std::string_view created_at, updated_at;
    std::optional<std::int64_t> progress;
    std::int64_t revision = 1;
};

TaskView view_of(const Task& task);

class JsonWriter;

// A task's JSON; `progress` is left out when unset.
nlohmann::json to_json(const Task& task);
// The same JSON written straight into a text, for the large listing.
void write_json(JsonWriter& out, const TaskView& task);

struct TaskFilter {
    std::optional<std::string> column_id;
    std::optional<std::string> status;
    std::optional<std::string> priority;
    std::optional<std::string> search;  // in title or description, ignoring ASCII case
    std::optional<std::int64_t> limit;  // only the first rows
};

struct NewTask {
    std::string column_id;
    std::string title;
    std::string description;
    std::string priority = "medium";
    std::string status = "pending";
    std::optional<std::string> category;
    std::optional<std::string> due_date;
    std::optional<std::int64_t> position;  // the end of the column when absent
};

// Only the fields that are set change; a set-but-empty optional clears the field.
struct TaskChanges {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> priority;
    std::optional<std::string> status;
    std::optional<std::optional<std::string>> category;
    std::optional<std::optional<std::string>> due_date;
    std::optional<std::optional<std::int64_t>> progress;
};

class TaskRepository {
public:
    TaskRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Ordered by column position, then task position.
    std::vector<Task> list(const TaskFilter& filter = {});
    // The same listing, one row at a time; returns the number of rows.
    std::size_t visit(const TaskFilter& filter, const std::function<void(const TaskView&)>& each);
    std::optional<Task> find(const std::string& id);
    // The column must belong to the user (checked by the caller).
    Task create(const NewTask& task);
    // Update and remove refuse with StaleRecord when `expected` does not accept the stored revision.
    std::optional<Task> update(const std::string& id, const TaskChanges& changes,
                               const ExpectedRevision& expected = {});
    // Takes the task out of its column and inserts it at `position` (clamped) in the target column.
    // Moves are not conditional: the last one wins.
    std::optional<Task> move(const std::string& id, const std::string& column_id, std::int64_t position);
    bool remove(const std::string& id, const ExpectedRevision& expected = {});

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
