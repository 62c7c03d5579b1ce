// Bringing a record back from the trash into its own table, fitted to how things stand now: a
// task whose column is gone goes to the first column, a note whose collection is gone stands on
// its own, a collection takes back the notes that were in it, a column or task takes its old
// place in the order.
#pragma once

#include "store/database.hpp"
#include "store/trash_repository.hpp"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wexly {

// The restored record as its own GET shows it; nothing when the user's trash has no such item.
std::optional<nlohmann::json> restore_from_trash(Connection& db, const std::string& user_id, TrashKind kind,
                                                 const std::string& id);

}  // namespace wexly
