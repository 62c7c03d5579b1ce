// Accounts: one row per user, looked up by id or by e-mail without regard to case.
#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wexly {

struct UserRecord {
    std::string id;
    std::string email;
    std::string full_name;
    std::optional<std::string> profile_picture_url;
    std::string created_at;
    std::string password_hash;
};

// The user as the user may see it: never the password hash.
nlohmann::json to_json(const UserRecord& user);

// The key that makes e-mails unique: ASCII letters folded to lower case.
std::string email_key(const std::string& email);

class UserRepository {
public:
    explicit UserRepository(Connection& connection) : db_(connection) {}

    std::optional<UserRecord> find_by_id(const std::string& id);
    std::optional<UserRecord> find_by_email(const std::string& email);
    // Returns nothing when the e-mail is already registered.
    std::optional<UserRecord> create(const std::string& email, const std::string& password_hash,
                                     const std::string& full_name);
    std::optional<UserRecord> update_full_name(const std::string& id, const std::string& full_name);

private:
    Connection& db_;
};

}  // namespace wexly
