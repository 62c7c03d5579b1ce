// Limits password guessing: every password check is reserved first, in one write
// transaction, against the failures of the e-mail and of the client address.
#pragma once

#include "store/database.hpp"
#include "store/login_failure_repository.hpp"

#include <cstdint>
#include <utility>

namespace wexly {

class SignInThrottle {
public:
    static constexpr int kMaxFailuresPerEmail = 5;
    static constexpr int kMaxFailuresPerAddress = 20;
    static constexpr std::int64_t kWindowMs = 15 * 60 * 1000;

    SignInThrottle(Database& db, SignInSource source) : db_(db), source_(std::move(source)) {}

    // Counts the check as a failure before it runs, so parallel guesses cannot all pass the
    // count; throws 429 when the source has failed too often. An e-mail locked by failures
    // from other addresses stays open to an address that has not failed for it itself.
    void reserve_check();
    // The password was right: this address's failures for the e-mail are forgiven.
    void succeeded();

private:
    Database& db_;
    SignInSource source_;
};

}  // namespace wexly
