// The prompt is written by the home screen, but it arrives as a user's message like any other,
// so every hint is read defensively and an unreadable one simply falls back.
#include "assistant/recommendation_prompt.hpp"

#include <array>
#include <cctype>

#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Recognises the recommendation prompt by its closing template line and reads hints from its
// labelled lines. line_after finds a labelled line, leading_number and day_part_of turn its text
// into values, and read_recommendation_hints gathers the results. A hint that cannot be read keeps
// its default or stays empty, so reading does not fail as a whole.
constexpr std::array<std::string_view, 6> known_focuses = {
    "productivity", "deep work", "quick wins", "important tasks", "urgent items", "planning ahead"};

// The rest of the first line that starts with `label`, trimmed; empty when there is none.
std::string line_after(std::string_view text, std::string_view label) {
    // A label counts only at the very start of the text or right after a line break; matches
    // inside a line are passed over.
    std::size_t at = text.find(label);
    while (at != std::string_view::npos && at != 0 && text[at - 1] != '\n') at = text.find(label, at + 1);
    if (at == std::string_view::npos) return {};
    auto rest = text.substr(at + label.size());
    return trim(rest.substr(0, rest.find('\n')));
}

std::optional<unsigned> leading_number(std::string_view text, std::size_t max_digits) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        // Too many digits reject the number instead of cutting it short. The limit of 9 used for
        // seeds keeps the value within 32 bits.
        if (++digits > max_digits) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[digits - 1] - '0');
    }
    if (digits == 0) return std::nullopt;
    return value;
}

}  // namespace

bool is_recommendation_prompt(std::string_view message) {
    auto text = trim(message);
    // The size must be strictly greater so that a character exists before the template to compare
    // with the line break; the template alone is no prompt.
    return text.size() > kRecommendationTemplate.size() && text.ends_with(kRecommendationTemplate) &&
           text[text.size() - kRecommendationTemplate.size() - 1] == '\n';
}

std::optional<DayPart> day_part_of(std::string_view clock_text) {
    auto hour = leading_number(clock_text, 2);
    if (!hour || clock_text.find(':') == std::string_view::npos) return std::nullopt;
    auto lower = lower_ascii(clock_text);
    bool pm = contains_any(lower, {"pm", "p.m."});
    unsigned h = *hour;
    if (pm || contains_any(lower, {"am", "a.m."})) {
        if (h < 1 || h > 12) return std::nullopt;
        // The modulo handles twelve: 12 AM becomes 0 and 12 PM becomes 12, while 2 PM becomes 14.
        h = h % 12 + (pm ? 12 : 0);
    } else if (h > 23) {
        return std::nullopt;
    }
    if (h < 12) return DayPart::morning;
    if (h < 18) return DayPart::afternoon;
    return DayPart::evening;
}

RecommendationHints read_recommendation_hints(std::string_view prompt) {
    RecommendationHints hints;
    auto important = lower_ascii(line_after(prompt, "IMPORTANT:"));
    if (auto at = important.find("focus on "); at != std::string::npos) {
        auto named = important.substr(at + 9);
        for (auto focus : known_focuses) {
            // The line was lowercased to match the table; an unlisted focus leaves the default in
            // place.
            if (named.starts_with(focus)) hints.focus = focus;
        }
    }
    if (auto at = important.find("random seed: "); at != std::string::npos)
        hints.seed = leading_number(std::string_view(important).substr(at + 13), 9);
    hints.day_part = day_part_of(line_after(prompt, "- Current time:"));
    hints.weekday = line_after(prompt, "- Day:");
    return hints;
}

}  // namespace wexly::assistant
