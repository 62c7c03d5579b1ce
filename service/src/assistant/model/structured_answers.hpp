// The JSON a model is asked for (subtasks, action items, the home recommendation), read and
// checked; anything that does not fit is refused so that the built-in engine can answer instead.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wexly::assistant {

// "subtask_list" records: 3 to 8 of {title, priority high|medium|low, description}.
std::optional<nlohmann::json> subtasks_in(std::string_view answer);
// "action_items" records: up to 20 of {text, priority high|medium|low when given}.
std::optional<nlohmann::json> action_items_in(std::string_view answer);
// {title, description} with at most 8 and 30 words.
std::optional<nlohmann::json> recommendation_in(std::string_view answer);

// How each is asked for, word for word in the instructions to the model.
inline constexpr std::string_view kSubtasksForm =
    R"json({"subtasks": [{"title": "...", "priority": "high|medium|low", "description": "..."}]})json";
inline constexpr std::string_view kActionItemsForm =
    R"json({"action_items": [{"text": "...", "priority": "high|medium|low (only when the note states it)"}]})json";

}  // namespace wexly::assistant
