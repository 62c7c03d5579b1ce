// Field-by-field body validation with readable 422 details.
#include "http/json_body.hpp"

#include "errors.hpp"

#include <cmath>
#include <limits>

namespace wexly {

namespace {

// Turns a request body into a JSON object and checks it field by field, throwing the error made by
// invalid at the first problem. The typed readers look a field up with find and treat null like an
// absent field; the required forms call the optional ones and turn an empty result into an error.
// The text forms then apply length limits through require_length. Among the readers, only
// nullable_text keeps absent and null apart.
ApiError wrong_type(const char* field, const char* expected) {
    return invalid(std::string("Field '") + field + "' must be " + expected);
}

ApiError missing(const char* field) { return invalid(std::string("Field '") + field + "' is required"); }

}  // namespace

JsonBody JsonBody::parse(const std::string& text) {
    // With exceptions turned off, nlohmann reports a syntax error as a discarded value, which the
    // next line turns into the service's own error.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) throw invalid("Request body is not valid JSON");
    if (!value.is_object()) throw invalid("Request body must be a JSON object");
    return JsonBody(std::move(value));
}

// The pointer refers into object_, so it is valid only while this body lives. A field holding null
// still gives a non-null pointer, which is how contains and has come to differ.
const nlohmann::json* JsonBody::find(const char* field) const {
    auto found = object_.find(field);
    return found == object_.end() ? nullptr : &*found;
}

bool JsonBody::has(const char* field) const {
    const auto* value = find(field);
    return value && !value->is_null();
}

bool JsonBody::contains(const char* field) const { return find(field) != nullptr; }

std::optional<std::string> JsonBody::optional_string(const char* field) const {
    const auto* value = find(field);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw wrong_type(field, "a string");
    return value->get<std::string>();
}

std::string JsonBody::required_string(const char* field) const {
    // A null field is reported as missing too, while a value of the wrong type has already thrown
    // inside optional_string.
    auto value = optional_string(field);
    if (!value) throw missing(field);
    return *value;
}

std::optional<std::int64_t> JsonBody::optional_int(const char* field) const {
    const auto* value = find(field);
    if (!value || value->is_null()) return std::nullopt;
    // Integers beyond the signed 64-bit range arrive as unsigned and would wrap.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        throw invalid(std::string("Field '") + field + "' is out of range");
    // The parser stores 5 as unsigned and -5 as signed; this test accepts both, and the check
    // above has ruled out unsigned values that do not fit.
    if (value->is_number_integer()) return value->get<std::int64_t>();
    // 3.0 is an integer to most JSON writers.
    if (value->is_number_float()) {
        // The range first: converting a double beyond the 64-bit range is undefined.
        double number = value->get<double>();
        // Within these bounds a double holds every whole number exactly, so the cast loses
        // nothing: 3.0 gives 3, while 2.5 and 1e15 fall through to the error. So does an integer
        // too large for 64 bits, which the parser stores as a double.
        if (number > -1e15 && number < 1e15 && number == std::trunc(number))
            return static_cast<std::int64_t>(number);
    }
    throw wrong_type(field, "an integer");
}

std::int64_t JsonBody::required_int(const char* field) const {
    auto value = optional_int(field);
    if (!value) throw missing(field);
    return *value;
}

std::optional<bool> JsonBody::optional_bool(const char* field) const {
    const auto* value = find(field);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_boolean()) throw wrong_type(field, "true or false");
    return value->get<bool>();
}

std::optional<double> JsonBody::optional_number(const char* field) const {
    const auto* value = find(field);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_number()) throw wrong_type(field, "a number");
    return value->get<double>();
}

std::optional<std::vector<std::string>> JsonBody::optional_string_list(const char* field) const {
    const auto* value = find(field);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) throw wrong_type(field, "a list of strings");
    std::vector<std::string> items;
    for (const auto& item : *value) {
        // One wrong item, null included, rejects the whole list; nothing is skipped or converted.
        if (!item.is_string()) throw wrong_type(field, "a list of strings");
        items.push_back(item.get<std::string>());
    }
    return items;
}

std::string JsonBody::required_text(const char* field, TextLimit limit) const {
    auto value = required_string(field);
    require_length(field, value, limit);
    return value;
}

std::optional<std::string> JsonBody::optional_text(const char* field, TextLimit limit) const {
    auto value = optional_string(field);
    // The limit applies only to a string that is present, so an absent field passes even when
    // limit.min is 1.
    if (value) require_length(field, *value, limit);
    return value;
}

std::optional<std::optional<std::string>> JsonBody::nullable_text(const char* field, TextLimit limit) const {
    if (!contains(field)) return std::nullopt;
    // The result is wrapped once more: a null field gives an outer optional that is set and an
    // inner one that is empty, so a caller can clear the stored value. An absent field leaves the
    // outer one empty.
    return optional_text(field, limit);
}

std::optional<std::vector<std::string>> JsonBody::optional_text_list(const char* field, TextLimit limit,
                                                                     std::size_t max_items) const {
    auto items = optional_string_list(field);
    if (!items) return items;
    // The count is checked first, so an overlong list is refused before its items are measured.
    if (items->size() > max_items)
        throw invalid(std::string("Field '") + field + "' may hold at most " + std::to_string(max_items) +
                      " items");
    for (const auto& item : *items) require_length(field, item, limit);
    return items;
}

// Both bounds are inclusive, and the length is what character_count returns, not the string's size
// in bytes. With kTitle, "" has 0 characters and fails with "must be 1 to 500 characters long".
void require_length(const char* field, const std::string& value, std::size_t min, std::size_t max) {
    std::size_t count = character_count(value);
    if (count < min || count > max)
        throw invalid(std::string("Field '") + field + "' must be " + std::to_string(min) + " to " +
                      std::to_string(max) + " characters long");
}

// The match is exact, case included. The options passed over are collected on the way, so by the
// time the loop ends without a match the message can name them all.
void require_one_of(const char* field, const std::string& value, std::span<const std::string_view> allowed) {
    std::string list;
    for (auto option : allowed) {
        if (value == option) return;
        list += (list.empty() ? "" : ", ") + std::string(option);
    }
    throw invalid(std::string("Field '") + field + "' must be one of: " + list);
}

}  // namespace wexly
