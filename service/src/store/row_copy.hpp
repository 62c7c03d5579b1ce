// Whole rows as JSON objects of column texts, and back. The trash keeps records this way so that
// a restore brings back every field as it was, including columns that later schema steps add.
#pragma once

#include "store/database.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wexly {

// Every row of `table` (a fixed name, never input) matching `where` (with "?" parameters), each
// an object of column name to text or null.
nlohmann::json copy_rows(Connection& db, const char* table, const char* where,
                         const std::vector<std::string>& params);

// Inserts one row copied by copy_rows. Only columns the table has today are written; a column
// added since the copy takes its default.
void insert_row(Connection& db, const char* table, const nlohmann::json& row);

}  // namespace wexly
