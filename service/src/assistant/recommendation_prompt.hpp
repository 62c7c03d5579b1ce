// Reads the home screen's recommendation prompt: whether a message is one, and the hints it
// carries (focus, seed, time of day) that steer which task is recommended and how.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wexly::assistant {

// The last line of every recommendation prompt: the answer must be exactly this object, filled in.
inline constexpr std::string_view kRecommendationTemplate =
    R"json({"title": "Short action title (max 8 words)", "description": "Brief explanation why this is important now (max 30 words)"})json";

enum class DayPart { morning, afternoon, evening };

struct RecommendationHints {
    std::string focus = "productivity";  // one of the six the home screen picks from
    std::optional<unsigned> seed;        // absent when the prompt names none
    std::optional<DayPart> day_part;     // absent when the prompt's time cannot be read
    std::string weekday;                 // the user's weekday by their own clock ("Monday"), or empty
};

bool is_recommendation_prompt(std::string_view message);
RecommendationHints read_recommendation_hints(std::string_view prompt);

// "2:45:12 PM", "14:45:12", "02:45 PM": the part of the day, or nothing for another form.
std::optional<DayPart> day_part_of(std::string_view clock_text);

}  // namespace wexly::assistant
