// Connected outside tools, one per name and user; the tool's key is stored sealed.
#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wexly {

struct IntegrationRecord {
    std::string id;
    std::string integration_name;
    std::string sealed_api_key;
    bool is_connected = true;
    std::string created_at;
    std::string updated_at;
};

// With the tool's key as the caller opened it; the store only ever holds it sealed.
nlohmann::json to_json(const IntegrationRecord& integration, const std::string& api_key);

class IntegrationRepository {
public:
    IntegrationRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    std::vector<IntegrationRecord> list();
    // Replaces the user's record of the same name, keeping its id; `created` says whether it was new.
    IntegrationRecord upsert(const std::string& name, const std::string& sealed_api_key, bool is_connected,
                             bool& created);
    bool remove(const std::string& id);

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
