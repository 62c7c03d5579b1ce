// SQL for the login_failures table.
#include "store/login_failure_repository.hpp"

namespace wexly {

int LoginFailureRepository::count_since(const std::string& email_key, std::int64_t since_ms) {
    auto stmt = db_.prepare("SELECT COUNT(*) FROM login_failures WHERE email_key = ? AND failed_at_ms > ?");
    stmt.bind_all(email_key, since_ms);
    stmt.step();
    return static_cast<int>(stmt.integer(0));
}

void LoginFailureRepository::record(const std::string& email_key, std::int64_t at_ms) {
    db_.prepare("INSERT INTO login_failures (email_key, failed_at_ms) VALUES (?, ?)").bind_all(email_key, at_ms).run();
}

void LoginFailureRepository::clear(const std::string& email_key) {
    db_.prepare("DELETE FROM login_failures WHERE email_key = ?").bind_all(email_key).run();
}

void LoginFailureRepository::forget_before(std::int64_t before_ms) {
    db_.prepare("DELETE FROM login_failures WHERE failed_at_ms <= ?").bind_all(before_ms).run();
}

}  // namespace wexly
