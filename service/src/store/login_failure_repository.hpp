// Failed sign-ins per e-mail, for throttling password guessing.
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string>

namespace wexly {

class LoginFailureRepository {
public:
    explicit LoginFailureRepository(Connection& connection) : db_(connection) {}

    int count_since(const std::string& email_key, std::int64_t since_ms);
    void record(const std::string& email_key, std::int64_t at_ms);
    void clear(const std::string& email_key);
    // Drops failures older than the window so the table stays small.
    void forget_before(std::int64_t before_ms);

private:
    Connection& db_;
};

}  // namespace wexly
