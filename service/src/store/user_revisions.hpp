// The number every write to a user's records raises (kept by triggers, see the migrations).
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace wexly {

// The user's revision, or nothing for an unknown user.
std::optional<std::int64_t> user_revision(Connection& connection, const std::string& user_id);

}  // namespace wexly
