// Signed-in sessions: the hash of each bearer token with its owner and expiry.
#pragma once

#include "store/database.hpp"

#include <optional>
#include <string>

namespace wexly {

class TokenRepository {
public:
    explicit TokenRepository(Connection& connection) : db_(connection) {}

    // Issues a new token for the user and returns it in clear; only its hash is kept.
    std::string issue(const std::string& user_id, int ttl_days);
    // The owner of a live token.
    std::optional<std::string> user_for(const std::string& token);

private:
    Connection& db_;
};

}  // namespace wexly
