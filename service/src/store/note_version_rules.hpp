// When the text of a note is worth keeping as an earlier version: before a save that removes most
// of it (an assistant answer put over the note, a selection typed over), and otherwise now and
// then while someone writes, so that a long session leaves a trail without a version per key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wexly {

inline constexpr std::int64_t kVersionIntervalMillis = 10 * 60 * 1000;
inline constexpr int kVersionsPerNote = 50;
inline constexpr int kVersionDays = 90;

// True when the save takes away more than half of the characters of `before` (text that is
// replaced counts as taken away, however long the replacement).
bool removes_most_of(std::string_view before, std::string_view after);

// `last_kept_at` is the last version's time, or the note's creation when it has none (ISO times).
bool worth_keeping(std::string_view before, std::string_view after, const std::string& last_kept_at,
                   std::int64_t now_millis);

}  // namespace wexly
