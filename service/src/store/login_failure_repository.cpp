// SQL for the login_failures table.
#include "store/login_failure_repository.hpp"

namespace wexly {

// The window excludes its start: with since_ms 1000, a failure at 1000 is left out and one at 1001
// counts.
FailureCounts LoginFailureRepository::count_since(const SignInSource& source, std::int64_t since_ms) {
    FailureCounts counts;
    // One pass over the e-mail's rows gives both counts: two failures here and one elsewhere yield
    // 3 and 2. SUM over no rows is NULL, hence the COALESCE to 0.
    auto by_email = db_.prepare(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN client_address = ? THEN 1 ELSE 0 END), 0) FROM "
        "login_failures "
        "WHERE email_key = ? AND failed_at_ms > ?");
    // The address binds first because its placeholder stands in the SELECT list, ahead of the
    // WHERE.
    by_email.bind_all(source.client_address, source.email_key, since_ms);
    by_email.step();
    counts.for_email = static_cast<int>(by_email.integer(0));
    counts.for_email_here = static_cast<int>(by_email.integer(1));
    auto by_address =
        db_.prepare("SELECT COUNT(*) FROM login_failures WHERE client_address = ? AND failed_at_ms > ?");
    by_address.bind_all(source.client_address, since_ms);
    by_address.step();
    counts.for_address = static_cast<int>(by_address.integer(0));
    return counts;
}

void LoginFailureRepository::record(const SignInSource& source, std::int64_t at_ms) {
    db_.prepare("INSERT INTO login_failures (email_key, client_address, failed_at_ms) VALUES (?, ?, ?)")
        .bind_all(source.email_key, source.client_address, at_ms)
        .run();
}

// The deleted rows also leave for_address, which still counts this address's failures for other
// e-mails.
void LoginFailureRepository::clear(const SignInSource& source) {
    db_.prepare("DELETE FROM login_failures WHERE email_key = ? AND client_address = ?")
        .bind_all(source.email_key, source.client_address)
        .run();
}

// The inclusive bound complements count_since: purging up to its since_ms changes none of its
// counts.
void LoginFailureRepository::forget_before(std::int64_t before_ms) {
    db_.prepare("DELETE FROM login_failures WHERE failed_at_ms <= ?").bind_all(before_ms).run();
}

}  // namespace wexly
