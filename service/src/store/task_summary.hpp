// The counts of one user's tasks that the analytics screen draws, grouped in SQL, and the first few
// tasks in board order.
#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace wexly {

// {"total", "by_status": {status: count}, "by_priority": {priority: count},
//  "columns": [{"id", "name", "count"}] in board order, "recent": [task, ...] first in board order}
nlohmann::json task_summary(Connection& connection, const std::string& user_id, std::int64_t recent_count);

}  // namespace wexly
