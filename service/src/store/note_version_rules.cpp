#include "store/note_version_rules.hpp"

#include "ids.hpp"
#include "text_length.hpp"

#include <algorithm>

namespace wexly {

bool removes_most_of(std::string_view before, std::string_view after) {
    // What both share at their ends is kept; everything between is gone from `before`. Ends are
    // trimmed back to whole characters so a shared lead byte does not split one.
    const std::size_t shortest = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shortest && before[head] == after[head]) ++head;
    while (head > 0 && head < before.size() && (static_cast<unsigned char>(before[head]) & 0xC0) == 0x80)
        --head;
    std::size_t tail = 0;
    while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (tail > 0 && (static_cast<unsigned char>(before[before.size() - tail]) & 0xC0) == 0x80) --tail;
    const auto removed = character_count(before.substr(head, before.size() - head - tail));
    return removed * 2 > character_count(before);
}

bool worth_keeping(std::string_view before, std::string_view after, const std::string& last_kept_at,
                   std::int64_t now_millis) {
    if (before == after || before.empty()) return false;
    return removes_most_of(before, after) ||
           last_kept_at < iso_from_millis(now_millis - kVersionIntervalMillis);
}

}  // namespace wexly
