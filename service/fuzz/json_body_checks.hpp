// Reads a request body through every kind of field check the routes use, as the JSON body
// fuzzer does; the service's tests replay the fuzzer's findings through it.
#pragma once

#include "errors.hpp"
#include "http/json_body.hpp"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wexly::fuzzing {

// Each check may refuse with a 422; any other outcome escapes as an exception.
inline void check_every_field(const std::string& text) {
    using Check = std::function<void(const JsonBody&, const char* field)>;
    static const std::vector<Check> checks = {
        [](const JsonBody& b, const char* f) { b.required_string(f); },
        [](const JsonBody& b, const char* f) { b.required_int(f); },
        [](const JsonBody& b, const char* f) { b.optional_bool(f); },
        [](const JsonBody& b, const char* f) { b.optional_number(f); },
        [](const JsonBody& b, const char* f) { b.required_text(f, kTitle); },
        [](const JsonBody& b, const char* f) { b.nullable_text(f, kLabel); },
        [](const JsonBody& b, const char* f) { b.optional_text_list(f, kLabel, kMaxTags); },
        [](const JsonBody& b, const char* f) {
            if (auto value = b.optional_string(f)) require_one_of(f, *value, {"low", "high"});
        },
    };
    auto refused = [](const ApiError& refusal) {
        if (refusal.status() != 422)
            throw std::logic_error("refused with " + std::to_string(refusal.status()));
    };
    std::optional<JsonBody> body;
    try {
        body.emplace(JsonBody::parse(text));
    } catch (const ApiError& refusal) {
        return refused(refusal);
    }
    std::vector<std::string> fields = {"", "missing"};
    for (const auto& item : body->raw().items()) fields.push_back(item.key());
    for (const auto& field : fields) {
        for (const auto& check : checks) {
            try {
                check(*body, field.c_str());
            } catch (const ApiError& refusal) {
                refused(refusal);
            }
        }
    }
}

}  // namespace wexly::fuzzing
