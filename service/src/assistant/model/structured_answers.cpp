// Models wrap JSON in prose or code fences now and then: the outermost object in the answer
// is what counts, and every field is checked before it reaches a card.
#include "assistant/model/structured_answers.hpp"

#include "assistant/recommendation_reply.hpp"
#include "assistant/text_tools.hpp"
#include "wexly/bounded_json.hpp"

namespace wexly::assistant {
namespace {

// The forms asked for nest three levels deep (object, list, object), so a depth of 8 leaves room
// to spare.
constexpr JsonLimits kAnswerLimits{.max_bytes = 256 * 1024, .max_depth = 8};
constexpr std::size_t kMostSubtasks = 8;
// These two bounds are also written as words in breakdown_prompt.
constexpr std::size_t kFewestSubtasks = 3;
constexpr std::size_t kMostActionItems = 20;
constexpr std::size_t kMostTitleChars = 120;
constexpr std::size_t kMostTextChars = 300;

// Takes everything from the first "{" to the last "}", so `Sure: {"title": "A"} Hope it helps`
// yields the object. A stray brace in the prose, or two separate objects, makes that span invalid
// JSON, and the answer counts as unreadable.
std::optional<nlohmann::json> outermost_object(std::string_view answer) {
    const auto open = answer.find('{');
    const auto close = answer.rfind('}');
    // A closing brace before the first opening one, as in "} {", would make the length below wrap
    // round.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    auto parsed = parse_bounded_json(answer.substr(open, close - open + 1), kAnswerLimits);
    auto* value = std::get_if<nlohmann::json>(&parsed);
    if (!value || !value->is_object()) return std::nullopt;
    return std::move(*value);
}

// A text member with words in it, at most `most` characters; nothing otherwise.
std::optional<std::string> text_of(const nlohmann::json& object, const char* key, std::size_t most) {
    auto found = object.find(key);
    // The type is checked first because get<std::string>() throws on a number or null.
    if (found == object.end() || !found->is_string()) return std::nullopt;
    auto text = trim(found->get<std::string>());
    // A text that is too long is refused, not cut: if its prefix of `most` characters is shorter
    // than the text itself, there was more.
    if (text.empty() || utf8_prefix(text, most).size() != text.size()) return std::nullopt;
    return text;
}

// Exact lower case only; "High" does not pass.
bool is_priority(const std::string& value) { return value == "high" || value == "medium" || value == "low"; }

// The list under `key`, each of whose items `read` accepts, with a size from `fewest` to `most`.
template <typename Read>
std::optional<nlohmann::json> list_of(std::string_view answer, const char* key, std::size_t fewest,
                                      std::size_t most, Read read) {
    auto object = outermost_object(answer);
    if (!object) return std::nullopt;
    auto list = object->find(key);
    if (list == object->end() || !list->is_array() || list->size() < fewest || list->size() > most)
        return std::nullopt;
    // Created as an array on purpose: a default json value is null, and an empty list has to come
    // out as [].
    nlohmann::json records = nlohmann::json::array();
    for (const auto& item : *list) {
        if (!item.is_object()) return std::nullopt;
        auto record = read(item);
        // One unfit item refuses the whole list, so a caller does not get a partial one.
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace

// Title and priority are required. A description that is missing, blank or over 300 characters is
// merely left out, and the subtask stays.
std::optional<nlohmann::json> subtasks_in(std::string_view answer) {
    return list_of(answer, "subtasks", kFewestSubtasks, kMostSubtasks,
                   [](const nlohmann::json& item) -> std::optional<nlohmann::json> {
                       auto title = text_of(item, "title", kMostTitleChars);
                       auto priority = text_of(item, "priority", 10);
                       if (!title || !priority || !is_priority(*priority)) return std::nullopt;
                       nlohmann::json record = {{"title", *title}, {"priority", *priority}};
                       if (auto description = text_of(item, "description", kMostTextChars))
                           record["description"] = *description;
                       return record;
                   });
}

// The minimum is 0, so an empty list is an answer in its own right ("nothing to do"), while
// nullopt means the answer could not be used.
std::optional<nlohmann::json> action_items_in(std::string_view answer) {
    return list_of(answer, "action_items", 0, kMostActionItems,
                   [](const nlohmann::json& item) -> std::optional<nlohmann::json> {
                       auto text = text_of(item, "text", kMostTextChars);
                       if (!text) return std::nullopt;
                       nlohmann::json record = {{"text", *text}};
                       // A priority the model made up from nothing is dropped, not trusted.
                       if (auto priority = text_of(item, "priority", 10); priority && is_priority(*priority))
                           record["priority"] = *priority;
                       return record;
                   });
}

// Both texts face two limits, characters in text_of and words here; failing either one refuses the
// recommendation.
std::optional<nlohmann::json> recommendation_in(std::string_view answer) {
    auto object = outermost_object(answer);
    if (!object) return std::nullopt;
    auto title = text_of(*object, "title", kMostTitleChars);
    auto description = text_of(*object, "description", kMostTextChars);
    if (!title || !description || word_count(*title) > kMaxRecommendationTitleWords ||
        word_count(*description) > kMaxRecommendationDescriptionWords)
        return std::nullopt;
    return nlohmann::json{{"title", *title}, {"description", *description}};
}

}  // namespace wexly::assistant
