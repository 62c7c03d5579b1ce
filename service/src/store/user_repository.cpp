// SQL for the users table.
#include "store/user_repository.hpp"

#include "ids.hpp"
#include "store/json_fields.hpp"

#include <algorithm>
#include <cctype>

namespace wexly {

namespace {

// read_user() reads these columns by index, so a change of order or number here must be made there
// too.
constexpr const char* kColumns = "id, email, full_name, profile_picture_url, created_at, password_hash";

UserRecord read_user(const Statement& row) {
    return UserRecord{row.text(0), row.text(1), row.text(2), row.optional_text(3), row.text(4), row.text(5)};
}

// Reads at most one row, which is enough because both lookups go by a value that belongs to one
// user.
std::optional<UserRecord> first(Statement& stmt) {
    if (!stmt.step()) return std::nullopt;
    return read_user(stmt);
}

}  // namespace

nlohmann::json to_json(const UserRecord& user) {
    return {{"id", user.id},
            {"email", user.email},
            {"full_name", user.full_name},
            {"profile_picture_url", nullable(user.profile_picture_url)},
            {"created_at", user.created_at}};
}

std::string email_key(const std::string& email) {
    std::string key = email;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return key;
}

std::optional<UserRecord> UserRepository::find_by_id(const std::string& id) {
    auto stmt = db_.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE id = ?");
    stmt.bind_all(id);
    return first(stmt);
}

std::optional<UserRecord> UserRepository::find_by_email(const std::string& email) {
    auto stmt = db_.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE email_key = ?");
    stmt.bind_all(email_key(email));
    return first(stmt);
}

std::optional<UserRecord> UserRepository::create(const std::string& email, const std::string& password_hash,
                                                 const std::string& full_name) {
    // Built before the insert so that the answer carries the same id and time as the row, without
    // a second read.
    UserRecord user{new_id(), email, full_name, std::nullopt, now_iso(), password_hash};
    // The conflict clause leaves the check for a taken e-mail to the insert itself; a lookup
    // beforehand could let two simultaneous sign-ups through.
    auto stmt = db_.prepare(
        "INSERT INTO users (id, email, email_key, password_hash, full_name, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (email_key) DO NOTHING");
    stmt.bind_all(user.id, email, email_key(email), password_hash, full_name, user.created_at,
                  user.created_at);
    stmt.run();
    // No changed row means the key was already there. This must be asked before another statement
    // runs on the connection.
    if (db_.changes() == 0) return std::nullopt;
    return user;
}

std::optional<UserRecord> UserRepository::update_full_name(const std::string& id,
                                                           const std::string& full_name) {
    auto stmt = db_.prepare("UPDATE users SET full_name = ?, updated_at = ? WHERE id = ?");
    stmt.bind_all(full_name, now_iso(), id);
    stmt.run();
    // An unknown id updates no row, and this lookup then answers nothing.
    return find_by_id(id);
}

}  // namespace wexly
