// Only explicit wording counts: a guessed priority would sort the user's tasks wrongly on the board.
#include "assistant/action_priority.hpp"

#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// "!", "!!", "(!)" or "[!!]" standing as a word of its own, or a sentence
// ending in "!!". One closing "!" is only emphasis.
bool has_bang_marker(std::string_view text) {
    if (text.ends_with("!!")) return true;
    for (const auto& token : word_tokens(text)) {
        auto word = trim(token);
        if (word.size() >= 3 && (word.front() == '(' || word.front() == '[') &&
            (word.back() == ')' || word.back() == ']'))
            word = word.substr(1, word.size() - 2);
        if (!word.empty() && word.find_first_not_of('!') == std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> stated_priority(std::string_view text) {
    const auto lower = lower_ascii(text);
    // Denials first: "not urgent" names urgency only to set it aside.
    if (contains_any_phrase(
            lower, {"not urgent", "non-urgent", "no rush", "low priority", "low-priority", "priority: low"}))
        return "low";
    if (contains_any_phrase(lower, {"urgent", "urgently", "asap", "as soon as possible", "immediately",
                                    "high priority", "high-priority", "top priority", "priority: high"}) ||
        has_bang_marker(trim(text)))
        return "high";
    if (contains_any_phrase(
            lower, {"when possible", "whenever possible", "if time permits", "nice to have", "someday"}))
        return "low";
    if (contains_any_phrase(lower,
                            {"medium priority", "medium-priority", "normal priority", "priority: medium"}))
        return "medium";
    return std::nullopt;
}

}  // namespace wexly::assistant
