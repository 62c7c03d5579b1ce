// Identifier and timestamp helpers shared by every repository.
#include "ids.hpp"

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace wexly {

// Makes random record identifiers and turns clock readings into fixed-format UTC text; now_iso()
// is now_millis() passed through iso_from_millis().
std::string new_id() {
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // One char more than the 32 digits, for the terminating NUL that sodium_bin2hex writes.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string(hex.data(), 32);
}

std::int64_t now_millis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string iso_from_millis(std::int64_t millis) {
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    int ms = static_cast<int>(millis % 1000);
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives 0 s and -1 ms,
    // corrected to -1 s and 999 ms, or 1969-12-31T23:59:59.999Z.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return text;
}

std::string now_iso() { return iso_from_millis(now_millis()); }

}  // namespace wexly
