// SQLite's parameter marks rewritten for PostgreSQL, numbered as SQLite numbers them.
#include "store/numbered_parameters.hpp"

#include <gtest/gtest.h>

// Feeds SQL texts to the rewriting function and compares the results, including question marks
// inside quotes and comments, which must stay as they are, even when a quote is never closed.
TEST(NumberedParameters, FollowSqlitesNumbering) {
    // A bare ? takes the highest number so far plus one: after ?3 it becomes $4, ?1 does not lower
    // that, and the last one becomes $5.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT 1", "SELECT 1"},
        {"WHERE a = ? AND b = ?", "WHERE a = $1 AND b = $2"},
        {"WHERE u = ? AND (?2 IS NULL OR c = ?2) LIMIT ? OFFSET ?",
         "WHERE u = $1 AND ($2 IS NULL OR c = $2) LIMIT $3 OFFSET $4"},
        {"?3, ?, ?1, ?", "$3, $4, $1, $5"},
        {"LIKE ? ESCAPE '\\' AND x = '?' AND \"odd?name\" = ?",
         "LIKE $1 ESCAPE '\\' AND x = '?' AND \"odd?name\" = $2"},
        {"x = 'it''s ?' AND y = ?", "x = 'it''s ?' AND y = $1"},
        {"-- why?\nSELECT ?", "-- why?\nSELECT $1"},
        {"x = '?", "x = '?"},
    };
    for (const auto& [sqlite, postgresql] : cases)
        EXPECT_EQ(wexly::numbered_parameters(sqlite), postgresql) << sqlite;
}
