// The depth is checked as each object or array opens, so a hostile text never builds a deep value.
#include "wexly/bounded_json.hpp"

namespace wexly {

namespace {

struct TooDeep {};

}  // namespace

std::variant<nlohmann::json, std::string> parse_bounded_json(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.max_bytes) {
        return "larger than " + std::to_string(limits.max_bytes) + " bytes";
    }
    using Event = nlohmann::json::parse_event_t;
    const auto within_depth = [&](int depth, Event event, nlohmann::json&) {
        // `depth` counts the containers already open around this one.
        if ((event == Event::object_start || event == Event::array_start) && depth >= limits.max_depth)
            throw TooDeep{};
        return true;
    };
    try {
        auto value = nlohmann::json::parse(text, within_depth, /*allow_exceptions=*/false);
        if (value.is_discarded()) return std::string("not valid JSON");
        return value;
    } catch (const TooDeep&) {
        return "nested deeper than " + std::to_string(limits.max_depth) + " levels";
    }
}

}  // namespace wexly
