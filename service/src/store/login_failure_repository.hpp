// Failed sign-ins per e-mail and per client address, for throttling password guessing.
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>

namespace wexly {

// Where a sign-in attempt came from and which account it named.
struct SignInSource {
    std::string email_key;
    std::string client_address;
};

// How often a source has failed within a window.
struct FailureCounts {
    int for_email = 0;       // this e-mail, from any address
    int for_address = 0;     // this address, for any e-mail
    int for_email_here = 0;  // this e-mail, from this address
};

class LoginFailureRepository {
public:
    explicit LoginFailureRepository(Connection& connection) : db_(connection) {}

    FailureCounts count_since(const SignInSource& source, std::int64_t since_ms);
    void record(const SignInSource& source, std::int64_t at_ms);
    // Forgets this address's failures for the e-mail; other addresses' failures stay.
    void clear(const SignInSource& source);
    // Drops failures older than the window so the table stays small.
    void forget_before(std::int64_t before_ms);

private:
    Connection& db_;
};

}  // namespace wexly
