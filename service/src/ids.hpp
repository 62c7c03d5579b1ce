// Random record identifiers and the wall-clock texts stored with records.
#pragma once

#include <cstdint>
#include <string>

namespace wexly {

// 128 random bits as 32 lower-case hex digits: unguessable and never sequential.
std::string new_id();

// Current time as ISO 8601 UTC with milliseconds and "Z", e.g. 2026-03-05T09:04:00.123Z.
std::string now_iso();

// Milliseconds since the Unix epoch.
std::int64_t now_millis();

// Formats a Unix time in milliseconds the same way as now_iso().
std::string iso_from_millis(std::int64_t millis);

}  // namespace wexly
