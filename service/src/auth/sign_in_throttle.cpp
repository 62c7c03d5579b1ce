// The sign-in throttle's rule, kept in one place.
#include "auth/sign_in_throttle.hpp"

#include "errors.hpp"
#include "ids.hpp"

namespace wexly {

// Books each password check as a failure in advance and clears it once the password proves right.
// reserve_check drops expired failures, counts the rest, then throws or records one more; without
// a later succeeded, the booking stays counted.
void SignInThrottle::reserve_check() {
    std::int64_t now = now_millis();
    auto db = db_.acquire();
    Transaction transaction(*db);
    LoginFailureRepository failures(*db);
    failures.forget_before(now - kWindowMs);
    auto counts = failures.count_since(source_, now - kWindowMs);
    bool address_spent = counts.for_address >= kMaxFailuresPerAddress;
    // Five failures, all from other addresses, leave for_email_here at 0, so this check proceeds.
    bool email_locked_here = counts.for_email >= kMaxFailuresPerEmail && counts.for_email_here > 0;
    if (address_spent || email_locked_here)
        throw too_many_requests("Too many failed sign-in attempts. Try again later.");
    failures.record(source_, now);
    transaction.commit();
}

void SignInThrottle::succeeded() {
    auto db = db_.acquire();
    LoginFailureRepository(*db).clear(source_);
}

}  // namespace wexly
