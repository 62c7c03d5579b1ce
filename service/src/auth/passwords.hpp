// Argon2id password hashing. Hashing is memory-heavy, so only a few run at once.
#pragma once

#include <string>

namespace wexly {

std::string hash_password(const std::string& password);

// Checks a password against a stored hash.
bool verify_password(const std::string& hash, const std::string& password);

// Spends the same effort as a real check; used for unknown e-mails so both failures take as long.
void verify_password_against_nothing(const std::string& password);

}  // namespace wexly
