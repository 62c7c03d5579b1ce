// JSON that arrives from outside the process, parsed under limits on size and nesting before anything is
// built.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace wexly {

struct JsonLimits {
    std::size_t max_bytes;
    int max_depth;  // objects and arrays nested inside each other, the outermost counting as one
};

// The parsed value, or a readable reason why the text was refused.
std::variant<nlohmann::json, std::string> parse_bounded_json(std::string_view text, JsonLimits limits);

}  // namespace wexly
