/*
 * Rewrites parameter marks in one pass from left to right, copying all other text unchanged. At
 * each position skip_quoted first reports how far a quoted run or "--" comment reaches, and the
 * loop copies that stretch whole, so a "?" inside it is never seen as a mark. For example, "a = ?
 * AND b = ?2 AND c = ?" becomes "a = $1 AND b = $2 AND c = $3".
 */
#include "store/numbered_parameters.hpp"

#include <cctype>

namespace wexly {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the quoted text or comment starting at `at`, or `at` when none starts there.
std::size_t skip_quoted(std::string_view sql, std::size_t at) {
    const char c = sql[at];
    if (c == '\'' || c == '"') {
        std::size_t end = sql.find(c, at + 1);
        return end == std::string_view::npos ? sql.size() : end + 1;  // a doubled quote re-enters here
    }
    if (c == '-' && at + 1 < sql.size() && sql[at + 1] == '-') {
        std::size_t end = sql.find('\n', at);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    return at;
}

}  // namespace

std::string numbered_parameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int largest = 0;
    std::size_t at = 0;
    while (at < sql.size()) {
        if (std::size_t end = skip_quoted(sql, at); end != at) {
            out.append(sql.substr(at, end - at));
            at = end;
            continue;
        }
        if (sql[at] != '?') {
            out.push_back(sql[at++]);
            continue;
        }
        std::size_t digits = at + 1;
        while (digits < sql.size() && is_digit(sql[digits])) ++digits;
        int number =
            digits > at + 1 ? std::stoi(std::string(sql.substr(at + 1, digits - at - 1))) : largest + 1;
        // Reusing a lower number must not pull the count back: "?5, ?2, ?" gives $5, $2, $6.
        if (number > largest) largest = number;
        out += "$" + std::to_string(number);
        at = digits;
    }
    return out;
}

}  // namespace wexly
