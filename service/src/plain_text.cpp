// Strict UTF-8 checks: text that passes is safe to store and to send as JSON.
#include "plain_text.hpp"

#include <cstdint>

namespace wexly {

// Validates UTF-8 by decoding each sequence, and builds on that to turn raw bytes into text with
// uniform line ends; plain_text() gives nothing for refused bytes, but an empty string for empty
// input.
bool is_utf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        std::uint32_t smallest;
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // Keeps the loop below from reading past the end when the last sequence is cut short.
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the last code
        // point, and surrogates.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> plain_text(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    // NUL is valid UTF-8, so it needs its own test.
    if (bytes.find('\0') != std::string_view::npos || !is_utf8(bytes)) return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The '\r' of a "\r\n" is dropped and its '\n' copied next round; a lone '\r' becomes
        // '\n'. "a\r\nb\rc" gives "a\nb\nc".
        if (bytes[i] != '\r') {
            text.push_back(bytes[i]);
        } else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
            text.push_back('\n');
        }
    }
    return text;
}

}  // namespace wexly
