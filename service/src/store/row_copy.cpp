#include "store/row_copy.hpp"

#include <unordered_set>

namespace wexly {

nlohmann::json copy_rows(Connection& db, const char* table, const char* where,
                         const std::vector<std::string>& params) {
    auto stmt = db.prepare(std::string("SELECT * FROM ") + table + " WHERE " + where);
    for (std::size_t i = 0; i < params.size(); ++i) stmt.bind(static_cast<int>(i), params[i]);
    auto rows = nlohmann::json::array();
    while (stmt.step()) {
        auto row = nlohmann::json::object();
        for (int c = 0; c < stmt.column_count(); ++c)
            row[std::string(stmt.column_name(c))] =
                stmt.is_null(c) ? nlohmann::json() : nlohmann::json(stmt.text(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

std::unordered_set<std::string> columns_of(Connection& db, const char* table) {
    auto stmt = db.prepare(std::string("SELECT * FROM ") + table + " WHERE 1 = 0");
    stmt.step();
    std::unordered_set<std::string> names;
    for (int c = 0; c < stmt.column_count(); ++c) names.emplace(stmt.column_name(c));
    // PostgreSQL's stand-in for SQLite's row number is the store's own, not a field of the
    // record: a row put back takes a new one, as it does on SQLite.
    names.erase("rowid");
    return names;
}

}  // namespace

void insert_row(Connection& db, const char* table, const nlohmann::json& row) {
    const auto known = columns_of(db, table);
    std::string names, marks;
    std::vector<const nlohmann::json*> values;
    for (const auto& [name, value] : row.items()) {
        // The names come from our own copy, and are written only when the table has them.
        if (!known.count(name)) continue;
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(&value);
    }
    auto stmt = db.prepare(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& value = *values[i];
        if (value.is_null())
            stmt.bind(static_cast<int>(i), nullptr);
        else
            stmt.bind(static_cast<int>(i), value.is_string() ? value.get<std::string>() : value.dump());
    }
    stmt.run();
}

}  // namespace wexly
