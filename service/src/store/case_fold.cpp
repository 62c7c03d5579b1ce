// Case folding from a generated table of runs, looked up by binary search.
#include "store/case_fold.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include <sqlite3.h>

namespace wexly {
namespace {

// Folds UTF-8 text to one case so that strings differing only in case compare equal, in C++
// through fold_case and in SQL through the function that register_fold_case installs. fold_case
// walks the bytes: ASCII is mapped in place, while a longer sequence is decoded, looked up in the
// constant run table and encoded again. A byte that starts no well-formed sequence is copied as it
// stands. The lookup relies on runs sorted by their first code point, with a stride that is never
// zero.
struct FoldRun {
    char32_t first;
    char32_t last;
    std::uint8_t stride;
    std::int32_t delta;
};

constexpr FoldRun kRuns[] = {
#include "store/case_fold_table.inc"
};

// The search finds the first run that starts after the code, so the run before it is the only
// candidate. With a stride of 2 from 0x100, 0x102 would be shifted by the delta and 0x101 returned
// unchanged.
char32_t fold_code_point(char32_t code) {
    const auto* run = std::upper_bound(std::begin(kRuns), std::end(kRuns), code,
                                       [](char32_t c, const FoldRun& r) { return c < r.first; });
    if (run == std::begin(kRuns)) return code;
    --run;
    if (code > run->last || (code - run->first) % run->stride != 0) return code;
    return static_cast<char32_t>(static_cast<std::int64_t>(code) + run->delta);
}

// Length of the well-formed sequence starting at `at` and its code point; 0 when malformed.
std::size_t decode(std::string_view text, std::size_t at, char32_t& code) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // This bound check comes before the loop, which reads length - 1 bytes past the lead.
    if (length == 0 || at + length > text.size()) return 0;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For C3 9C the lead gives 3, and the next byte makes it 0xDC.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach.
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void fold_case_sql(sqlite3_context* ctx, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // The text is fetched before its byte count, because the fetch may convert the value and so
    // change the count.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    if (!bytes) return sqlite3_result_error_nomem(ctx);
    std::string folded =
        fold_case(std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(args[0]))));
    // SQLite has to take its own copy, since the folded string is gone when this function returns.
    sqlite3_result_text(ctx, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string fold_case(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // ASCII is most text; it needs no lookup.
        if (auto c = static_cast<unsigned char>(utf8[at]); c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
            ++at;
            continue;
        }
        char32_t code = 0;
        std::size_t length = decode(utf8, at, code);
        if (length == 0) {
            // Only one byte is skipped, so decoding resumes at the next: C3 followed by "A" gives
            // C3 and "a".
            out.push_back(utf8[at++]);
            continue;
        }
        encode(fold_code_point(code), out);
        at += length;
    }
    return out;
}

int register_fold_case(sqlite3* db) {
    return sqlite3_create_function_v2(db, "fold_case", 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      fold_case_sql, nullptr, nullptr, nullptr);
}

}  // namespace wexly
