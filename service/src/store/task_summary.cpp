/*
 * Gathers one user's task counts and a short listing into a single JSON object. Counts by status,
 * priority and column come from grouped queries, while the listing goes through TaskRepository and
 * so shares its board order and task JSON. The status counts are read first because the total is
 * summed from them.
 */
#include "store/task_summary.hpp"

#include "store/task_repository.hpp"

namespace wexly {

namespace {

// `group_sql` is pasted into the statement, so it must be a fixed column name, as both calls pass.
// A value that no task has is missing from the result instead of being 0.
nlohmann::json counts_by(Connection& connection, const std::string& user_id, const char* group_sql) {
    auto stmt = connection.prepare(std::string("SELECT ") + group_sql +
                                   ", COUNT(*) FROM tasks WHERE user_id = ? GROUP BY " + group_sql);
    stmt.bind(0, user_id);
    auto counts = nlohmann::json::object();
    while (stmt.step()) counts[stmt.text(0)] = stmt.integer(1);
    return counts;
}

// The LEFT JOIN keeps columns without tasks. COUNT(t.id) skips the NULL such a column gets, so it
// counts 0 where COUNT(*) would say 1.
nlohmann::json column_counts(Connection& connection, const std::string& user_id) {
    auto stmt = connection.prepare(
        "SELECT c.id, c.name, COUNT(t.id) FROM task_columns c "
        "LEFT JOIN tasks t ON t.column_id = c.id AND t.user_id = c.user_id WHERE c.user_id = ? "
        "GROUP BY c.id, c.name, c.position, c.created_at ORDER BY c.position, c.created_at");
    stmt.bind(0, user_id);
    auto columns = nlohmann::json::array();
    while (stmt.step())
        columns.push_back({{"id", stmt.text(0)}, {"name", stmt.text(1)}, {"count", stmt.integer(2)}});
    return columns;
}

}  // namespace

nlohmann::json task_summary(Connection& connection, const std::string& user_id, std::int64_t recent_count) {
    auto by_status = counts_by(connection, user_id, "status");
    // Each task has one status group, so 3 pending and 2 completed make 5 without another query.
    std::int64_t total = 0;
    for (const auto& [status, count] : by_status.items()) total += count.get<std::int64_t>();
    TaskFilter first_few;
    first_few.limit = recent_count;
    auto recent = nlohmann::json::array();
    for (const auto& task : TaskRepository(connection, user_id).list(first_few))
        recent.push_back(to_json(task));
    return {{"total", total},
            {"by_status", std::move(by_status)},
            {"by_priority", counts_by(connection, user_id, "priority")},
            {"columns", column_counts(connection, user_id)},
            {"recent", std::move(recent)}};
}

}  // namespace wexly
