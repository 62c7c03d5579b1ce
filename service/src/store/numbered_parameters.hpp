// SQLite's parameter marks ("?" and "?N") as PostgreSQL's ("$N"), numbered by SQLite's rule: a
// bare "?" takes the largest number used so far plus one. Marks inside quotes or comments stay.
#pragma once

#include <string>
#include <string_view>

namespace wexly {

std::string numbered_parameters(std::string_view sql);

}  // namespace wexly
