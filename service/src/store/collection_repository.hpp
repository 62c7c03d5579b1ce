// Note collections of one user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "expected_revision.hpp"
#include "store/database.hpp"

namespace wexly {

struct CollectionRecord {
    std::string id;
    std::string name;
    std::optional<std::string> icon;
    std::string created_at;
    std::string updated_at;
    std::int64_t revision = 1;
};

// A collection without an icon has no "icon" member; readers take absent as "folder".
nlohmann::json to_json(const CollectionRecord& collection);

struct CollectionChanges {
    std::optional<std::string> name;
    std::optional<std::optional<std::string>> icon;  // set, or cleared with an empty inner value
};

class CollectionRepository {
public:
    CollectionRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Oldest first, so the side list keeps its order as collections are added.
    std::vector<CollectionRecord> list();
    std::optional<CollectionRecord> find(const std::string& id);
    CollectionRecord create(const std::string& name, const std::optional<std::string>& icon);
    // Update and remove refuse with StaleRecord when `expected` does not accept the stored revision.
    std::optional<CollectionRecord> update(const std::string& id, const CollectionChanges& changes,
                                           const ExpectedRevision& expected = {});
    // The collection's notes stay, without a collection. False when there was no such collection.
    bool remove(const std::string& id, const ExpectedRevision& expected = {});

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
