// Token generation and hashing with libsodium.
#include "auth/tokens.hpp"

#include <sodium.h>

#include <array>

namespace wexly {

// Makes random tokens, derives their stored hash, and compares secrets by way of digests; the
// functions share no state.
std::string new_token() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // 32 bytes encode to 43 characters, and the macro adds one for the terminating zero that the
    // returned string is built up to.
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

// No salt goes in, so a token gives the same 64 hex characters each time and can be matched
// against the stored form.
std::string token_hash(const std::string& token) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    // Leaves out the 65th character, the terminating zero.
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

bool secrets_equal(const std::string& a, const std::string& b) {
    // Compare fixed-size digests so neither the content nor the length leaks through timing.
    std::array<unsigned char, crypto_hash_sha256_BYTES> da{}, db{};
    crypto_hash_sha256(da.data(), reinterpret_cast<const unsigned char*>(a.data()), a.size());
    crypto_hash_sha256(db.data(), reinterpret_cast<const unsigned char*>(b.data()), b.size());
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace wexly
