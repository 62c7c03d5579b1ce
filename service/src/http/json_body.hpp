// Reading request bodies: a JSON object whose fields are checked one by one. Every failure is a
// 422 whose detail names the field.
#pragma once

#include "text_length.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

// How long a kind of text field may be, in characters. Every record's text fields take
// their limits from the kinds below, so the same kind of field is bounded alike everywhere.
struct TextLimit {
    std::size_t min;
    std::size_t max;
};

// Titles of tasks, documents and conversations.
inline constexpr TextLimit kTitle{1, 500};
// Note titles: the note editor saves a title the user has cleared as "".
inline constexpr TextLimit kNoteTitle{0, 500};
// Names of columns, collections, people, integrations, themes and assistant models.
inline constexpr TextLimit kName{1, 200};
// Short labels that may be empty: categories, authors, tags, icons, size labels.
inline constexpr TextLimit kLabel{0, 100};
// Bodies: note and document content, task descriptions.
inline constexpr TextLimit kBody{0, 1'000'000};
// Tags on one record.
inline constexpr std::size_t kMaxTags = 50;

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

    // Strings whose length must fit `limit`.
    std::string required_text(const char* field, TextLimit limit) const;
    std::optional<std::string> optional_text(const char* field, TextLimit limit) const;
    // Absent gives nothing; null or a string (within `limit`) is a change to make.
    std::optional<std::optional<std::string>> nullable_text(const char* field, TextLimit limit) const;
    // A list of at most `max_items` strings, each within `limit`.
    std::optional<std::vector<std::string>> optional_text_list(const char* field, TextLimit limit,
                                                               std::size_t max_items) const;

    const nlohmann::json& raw() const { return object_; }

private:
    const nlohmann::json* find(const char* field) const;
    nlohmann::json object_;
};

void require_length(const char* field, const std::string& value, std::size_t min, std::size_t max);
inline void require_length(const char* field, const std::string& value, TextLimit limit) {
    require_length(field, value, limit.min, limit.max);
}
void require_one_of(const char* field, const std::string& value, std::span<const std::string_view> allowed);
inline void require_one_of(const char* field, const std::string& value,
                           std::initializer_list<std::string_view> allowed) {
    require_one_of(field, value, std::span<const std::string_view>(allowed.begin(), allowed.size()));
}

}  // namespace wexly
