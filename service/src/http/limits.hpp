// Bounds on what one connection may cost: sizes, counts and deadlines.
#pragma once

#include <chrono>
#include <cstddef>

namespace wexly {

inline constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;
// Routes that take whole files declare their own, larger limit; none may go past this one, which is
// what the parser allows until the route is known.
inline constexpr std::size_t kMaxUploadBodyBytes = 100 * 1024 * 1024;
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;  // request line and every field together
inline constexpr std::size_t kMaxHeaderFields = 100;

struct ConnectionDeadlines {
    // A connection may wait this long for the first byte of its next request...
    std::chrono::milliseconds idle{std::chrono::seconds(30)};
    // ...and the whole head must then arrive within this, however it trickles in.
    std::chrono::milliseconds head{std::chrono::seconds(10)};
    std::chrono::milliseconds body{std::chrono::seconds(30)};
    // Each write, of an answer or of one batch of stream events, must be taken by the reader in this time.
    std::chrono::milliseconds write{std::chrono::seconds(60)};
};
// After the last answer on a connection, what the client still sends is dropped for this long.
inline constexpr std::chrono::seconds kDrainBeforeClose{2};
// Token events are paced only this long after the first one.
inline constexpr std::chrono::seconds kPacedStart{1};

}  // namespace wexly
