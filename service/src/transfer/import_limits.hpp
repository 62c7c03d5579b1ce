// What one import may cost: the file sent, and what an archive may expand to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wexly {

inline constexpr std::size_t kMaxImportBytes = 100 * 1024 * 1024;
// An archive expands to at most this...
inline constexpr std::uint64_t kMaxExpandedBytes = 500ull * 1024 * 1024;
// ...and to at most this many times its own size, but a small archive always to this much: a handful of
// short notes of repeated text may pack tighter than the ratio and is no threat.
inline constexpr std::uint64_t kMaxExpansionRatio = 100;
inline constexpr std::uint64_t kSmallExpansionBytes = 1024 * 1024;
// Files in one archive; each costs a record or a line in the summary.
inline constexpr std::size_t kMaxArchiveEntries = 50'000;

// The bytes an archive of `archive_bytes` may expand to.
constexpr std::uint64_t expansion_budget(std::uint64_t archive_bytes) {
    std::uint64_t by_ratio = archive_bytes * kMaxExpansionRatio;
    if (by_ratio < kSmallExpansionBytes) by_ratio = kSmallExpansionBytes;
    return by_ratio < kMaxExpandedBytes ? by_ratio : kMaxExpandedBytes;
}

}  // namespace wexly
