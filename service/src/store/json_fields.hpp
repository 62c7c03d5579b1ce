// Writing optional columns into JSON records: a missing value is an explicit null.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wexly {

inline nlohmann::json nullable(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace wexly
