// libsodium's crypto_pwhash_str (Argon2id, interactive limits) behind a small concurrency gate.
#include "auth/passwords.hpp"

#include <sodium.h>

#include <algorithm>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace wexly {

namespace {

// Each hash takes tens of MiB; bounding them keeps a burst of sign-ins from exhausting memory.
std::counting_semaphore<64>& hashing_slots() {
    // Created on first use and shared by all threads. hardware_concurrency() may return 0 when the
    // count is unknown; the minimum of 2 keeps acquire() from blocking forever.
    static std::counting_semaphore<64> slots(
        static_cast<std::ptrdiff_t>(std::max(2u, std::thread::hardware_concurrency())));
    return slots;
}

// Holds one slot for its lifetime and waits in the constructor until one is free. The destructor
// gives it back even when hashing throws. A copy would release the same slot twice, so copying is
// disabled.
class HashingSlot {
public:
    HashingSlot() { hashing_slots().acquire(); }
    ~HashingSlot() { hashing_slots().release(); }
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

// The returned string carries its own salt and cost settings, which is why verifying needs nothing
// but the hash and the password.
std::string hash_unbounded(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

const std::string& decoy_hash() {
    static const std::string hash = hash_unbounded("wexly decoy password");
    return hash;
}

}  // namespace

std::string hash_password(const std::string& password) {
    HashingSlot slot;
    return hash_unbounded(password);
}

bool verify_password(const std::string& hash, const std::string& password) {
    HashingSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Does the work of a real check against a fixed hash and discards the result.
void verify_password_against_nothing(const std::string& password) {
    const std::string& hash = decoy_hash();
    verify_password(hash, password);
}

}  // namespace wexly
