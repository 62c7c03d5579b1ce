// Appends JSON text directly to a string, for large answers where building a document tree
// first would cost more than the query (the task listing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexly {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    // Writes `"key":`; the value follows.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::optional<std::string>& text);
    JsonWriter& value(std::optional<std::string_view> text);
    JsonWriter& value(std::int64_t number);

private:
    void separate();

    std::string& out_;
    bool first_ = true;
};

}  // namespace wexly
