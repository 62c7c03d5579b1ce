// Turns user text into a LIKE pattern that matches it literally anywhere in a value;
// use with "LIKE ? ESCAPE '\'".
#pragma once

#include <string>
#include <string_view>

namespace wexly {

inline std::string contains_pattern(std::string_view text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
        pattern.push_back(c);
    }
    pattern.push_back('%');
    return pattern;
}

}  // namespace wexly
