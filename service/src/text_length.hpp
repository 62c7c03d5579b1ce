// Text length as people count it, shared by request validation and the assistant's input limits.
#pragma once

#include <cstddef>
#include <string_view>

namespace wexly {

// Length in characters (UTF-8 code points): continuation bytes do not count.
inline std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Length in UTF-16 code units, as a browser's string counts it: characters beyond the basic plane
// (four UTF-8 bytes) count twice.
inline std::size_t utf16_length(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
        if (c >= 0xF0) ++count;
    }
    return count;
}

}  // namespace wexly
