// Writing optional columns into JSON records: as an explicit null where readers expect
// one, or left out where readers only know "absent".
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wexly {

inline nlohmann::json nullable(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

inline void put_present(nlohmann::json& record, const char* key, const std::optional<std::string>& value) {
    if (value) record[key] = *value;
}

}  // namespace wexly
