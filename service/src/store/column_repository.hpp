// Board columns of one user, kept in position order.
#pragma once

#include "store/database.hpp"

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
};

enum class ColumnRemoval { removed, not_found, not_empty };

class ColumnRepository {
public:
    explicit ColumnRepository(Connection& connection) : db_(connection) {}

    std::vector<ColumnRecord> list(const std::string& user_id);
    std::optional<ColumnRecord> find(const std::string& user_id, const std::string& id);
    // Inserts at the position (clamped; the end when absent) and shifts the columns after it.
    ColumnRecord create(const std::string& user_id, const std::string& name,
                        std::optional<std::int64_t> position);
    std::optional<ColumnRecord> update(const std::string& user_id, const std::string& id,
                                       const std::optional<std::string>& name,
                                       std::optional<std::int64_t> position);
    // A column that still holds tasks is kept.
    ColumnRemoval remove(const std::string& user_id, const std::string& id);

private:
    Connection& db_;
};

}  // namespace wexly
