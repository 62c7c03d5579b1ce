// SQL for position bookkeeping; callers run it inside their transaction.
#include "store/ordered_rows.hpp"

#include <algorithm>

namespace wexly {

namespace {

// Binds from the zero-based index `first`, which must equal the number of marks standing before
// the scope in the statement.
void bind_scope(Statement& stmt, const OrderedList& list, int first) {
    for (const auto& param : list.params) stmt.bind(first++, param);
}

}  // namespace

std::int64_t list_size(Connection& db, const OrderedList& list) {
    auto stmt = db.prepare(std::string("SELECT COUNT(*) FROM ") + list.table + " WHERE " + list.scope);
    bind_scope(stmt, list, 0);
    stmt.step();
    return stmt.integer(0);
}

std::int64_t clamp_position(std::int64_t requested, std::int64_t size) {
    // The size itself is allowed and means the place after the last row: in a list of 3, a request
    // for 7 gives 3 and -2 gives 0.
    return std::clamp<std::int64_t>(requested, 0, size);
}

void park_row(Connection& db, const OrderedList& list, const std::string& id) {
    auto stmt =
        db.prepare(std::string("UPDATE ") + list.table + " SET position = -1 WHERE id = ? AND " + list.scope);
    stmt.bind(0, id);
    bind_scope(stmt, list, 1);
    stmt.run();
}

void shift_positions(Connection& db, const OrderedList& list, std::int64_t from_position, int delta) {
    auto stmt = db.prepare(std::string("UPDATE ") + list.table + " SET position = position + ? WHERE " +
                           list.scope + " AND position >= ?");
    // Values follow the order of the marks: delta, the scope's parameters, then the starting
    // position. With one scope parameter these are indexes 0, 1 and 2, hence the size plus one
    // below.
    stmt.bind(0, static_cast<std::int64_t>(delta));
    bind_scope(stmt, list, 1);
    stmt.bind(static_cast<int>(list.params.size()) + 1, from_position);
    stmt.run();
}

}  // namespace wexly
