// Keeps the `position` column of a list of rows at 0..n-1 while rows are inserted, moved and
// removed. Used by columns (one list per user) and tasks (one list per column).
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace wexly {

struct OrderedList {
    const char* table;                // a fixed table name, never user input
    const char* scope;                // WHERE condition naming the list, with "?" parameters
    std::vector<std::string> params;  // values for those parameters
};

std::int64_t list_size(Connection& db, const OrderedList& list);

// Clamps a requested position into 0..size.
std::int64_t clamp_position(std::int64_t requested, std::int64_t size);

// Takes a row out of the numbering (position -1) before it moves, so shifts leave it alone.
void park_row(Connection& db, const OrderedList& list, const std::string& id);

// Shifts every row at or after `position` by `delta` (+1 opens a gap, -1 closes one).
void shift_positions(Connection& db, const OrderedList& list, std::int64_t from_position, int delta);

}  // namespace wexly
