// Connected outside tools, one per name and user; the tool's key is stored sealed.
#pragma once

#include "store/database.hpp"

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

class IntegrationRepository {
public:
    explicit IntegrationRepository(Connection& connection) : db_(connection) {}

    std::vector<IntegrationRecord> list(const std::string& user_id);
    // Replaces the user's record of the same name, keeping its id; `created` says whether it was new.
    IntegrationRecord upsert(const std::string& user_id, const std::string& name,
                             const std::string& sealed_api_key, bool is_connected, bool& created);
    bool remove(const std::string& user_id, const std::string& id);

private:
    Connection& db_;
};

}  // namespace wexly
