// Reads a user's revision.
#include "store/user_revisions.hpp"

namespace wexly {

std::optional<std::int64_t> user_revision(Connection& connection, const std::string& user_id) {
    auto stmt = connection.prepare("SELECT revision FROM user_revisions WHERE user_id = ?");
    stmt.bind_all(user_id);
    // An absent row answers nothing rather than 0, so it cannot be mistaken for a revision that
    // was read.
    if (!stmt.step()) return std::nullopt;
    return stmt.integer(0);
}

}  // namespace wexly
