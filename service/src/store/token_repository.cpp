// SQL for the tokens table; expired rows are swept when new tokens are issued.
#include "store/token_repository.hpp"

#include "auth/tokens.hpp"
#include "ids.hpp"

namespace wexly {

std::string TokenRepository::issue(const std::string& user_id, int ttl_days) {
    std::string token = new_token();
    std::int64_t now = now_millis();
    // Sweeps expired rows of all users. The <= here and the > in user_for agree that a token is
    // dead at its exact expiry millisecond.
    db_.prepare("DELETE FROM tokens WHERE expires_at_ms <= ?").bind_all(now).run();
    auto stmt = db_.prepare(
        "INSERT INTO tokens (token_hash, user_id, created_at, expires_at_ms) VALUES (?, ?, ?, ?)");
    // Widened to 64 bits before multiplying: 30 days are 2,592,000,000 ms, more than a 32-bit int
    // holds.
    stmt.bind_all(token_hash(token), user_id, iso_from_millis(now),
                  now + static_cast<std::int64_t>(ttl_days) * 24 * 60 * 60 * 1000);
    stmt.run();
    return token;
}

// The table holds hashes only, so the token is hashed before the lookup. Unknown and expired
// tokens both give nullopt.
std::optional<std::string> TokenRepository::user_for(const std::string& token) {
    auto stmt = db_.prepare("SELECT user_id FROM tokens WHERE token_hash = ? AND expires_at_ms > ?");
    stmt.bind_all(token_hash(token), now_millis());
    if (!stmt.step()) return std::nullopt;
    return stmt.text(0);
}

}  // namespace wexly
