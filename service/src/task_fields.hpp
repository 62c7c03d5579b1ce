// The values a task's fields may take, shared by the task routes and the task import.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wexly {

inline constexpr std::array<std::string_view, 4> kTaskPriorities = {"low", "medium", "high", "urgent"};
inline constexpr std::array<std::string_view, 3> kTaskStatuses = {"pending", "in_progress", "completed"};

// A calendar date (2026-03-05) or an ISO 8601 date-time (2026-03-05T09:00, with optional seconds,
// fraction and zone) that exists on the calendar.
bool is_due_date(const std::string& text);

}  // namespace wexly
