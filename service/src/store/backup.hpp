// A consistent copy of the live database file, taken while the service keeps running.
#pragma once

#include <filesystem>

namespace wexly {

// Copies the database at `database` to `target` through SQLite's online backup, so writers that
// commit meanwhile are never half in the copy. The copy is checked before it takes the target's
// name; an existing target is never overwritten. Throws std::runtime_error with a readable reason.
void back_up_database(const std::filesystem::path& database, const std::filesystem::path& target);

}  // namespace wexly
