// Board columns of one user, kept in position order.
#pragma once

#include "expected_revision.hpp"
#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexly {

struct ColumnRecord {
    std::string id;
    std::string name;
    std::int64_t position = 0;
    std::string created_at;
    std::string updated_at;
    std::int64_t revision = 1;
};

nlohmann::json to_json(const ColumnRecord& column);

// The columns a new board starts with.
inline const std::vector<std::string> kDefaultColumnNames{"On Deck", "In Progress", "Done"};

enum class ColumnRemoval { removed, not_found, not_empty };

class ColumnRepository {
public:
    ColumnRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    std::vector<ColumnRecord> list();
    std::optional<ColumnRecord> find(const std::string& id);
    // Inserts at the position (clamped; the end when absent) and shifts the columns after it.
    ColumnRecord create(const std::string& name, std::optional<std::int64_t> position);
    // Update and remove refuse with StaleRecord when `expected` does not accept the stored revision.
    std::optional<ColumnRecord> update(const std::string& id, const std::optional<std::string>& name,
                                       std::optional<std::int64_t> position,
                                       const ExpectedRevision& expected = {});
    // A column that still holds tasks is kept.
    ColumnRemoval remove(const std::string& id, const ExpectedRevision& expected = {});
    // The first columns of a new board, made only while the user has none: two windows of a new
    // account that both find an empty board end with one set (kDefaultColumnNames). Returns the
    // columns as they are.
    std::vector<ColumnRecord> create_defaults();

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
