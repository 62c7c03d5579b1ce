// Reading request bodies: a JSON object whose fields are checked one by one. Every failure is a
// 422 whose detail names the field.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>

namespace wexly {

class JsonBody {
public:
    // Throws 422 unless the text is a JSON object.
    static JsonBody parse(const std::string& text);
    explicit JsonBody(nlohmann::json object) : object_(std::move(object)) {}

    // Present and not null.
    bool has(const char* field) const;
    // Present, even as null.
    bool contains(const char* field) const;

    std::string required_string(const char* field) const;
    std::optional<std::string> optional_string(const char* field) const;
    std::int64_t required_int(const char* field) const;
    std::optional<std::int64_t> optional_int(const char* field) const;
    std::optional<bool> optional_bool(const char* field) const;
    std::optional<double> optional_number(const char* field) const;
    // Absent or null gives nothing; otherwise an array of strings.
    std::optional<std::vector<std::string>> optional_string_list(const char* field) const;

    const nlohmann::json& raw() const { return object_; }

private:
    const nlohmann::json* find(const char* field) const;
    nlohmann::json object_;
};

// Length in characters (UTF-8 code points), as people count them.
std::size_t character_count(std::string_view text);

void require_length(const char* field, const std::string& value, std::size_t min, std::size_t max);
void require_one_of(const char* field, const std::string& value, std::span<const std::string_view> allowed);
inline void require_one_of(const char* field, const std::string& value, std::initializer_list<std::string_view> allowed) {
    require_one_of(field, value, std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

}  // namespace wexly
