// Bearer tokens: 32 random bytes handed to the client once; only their hash is stored.
#pragma once

#include <string>

namespace wexly {

// A fresh token as URL-safe base64 without padding.
std::string new_token();

// The stored form of a token: hex SHA-256. Tokens carry 256 random bits, so a fast hash suffices.
std::string token_hash(const std::string& token);

// Constant-time equality for secrets of any length.
bool secrets_equal(const std::string& a, const std::string& b);

}  // namespace wexly
