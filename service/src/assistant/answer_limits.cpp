// The input checks and context trimming behind the assistant's limits.
#include "assistant/answer_limits.hpp"

#include "assistant/text_tools.hpp"
#include "text_length.hpp"

namespace wexly::assistant {
namespace {

// 20000 as "20,000".
std::string with_thousands(std::size_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so an inserted comma never shifts a position still to come. For 20000,
    // `at` starts at 2, gives "20,000", and ends at -1; the signed type is what lets it go below
    // zero.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::optional<std::string> too_long(const std::string& text, const std::string& what,
                                    const std::string& advice) {
    // Counts characters, not bytes; exactly 20,000 still fits.
    if (character_count(text) <= kMaxInputCharacters) return std::nullopt;
    return "The " + what + " is too long for the assistant, which reads at most " +
           with_thousands(kMaxInputCharacters) + " characters at a time. " + advice;
}

// A selection of nothing but whitespace counts as none.
bool has_selection(const NoteAssistRequest& request) { return !trim(request.selected_text).empty(); }

}  // namespace

// The history is not checked here, because within_limits() trims it instead of refusing.
std::optional<std::string> over_long_input(const ChatRequest& request) {
    return too_long(request.message, "message", "Please shorten it and send it again.");
}

std::optional<std::string> over_long_input(const TaskAssistRequest& request) {
    if (auto problem = too_long(request.prompt, "question", "Please shorten it and ask again."))
        return problem;
    if (request.task)
        return too_long(request.task->description, "task's description",
                        "Please shorten the description and ask again.");
    return std::nullopt;
}

std::optional<std::string> over_long_input(const NoteAssistRequest& request) {
    if (auto problem = too_long(request.custom_prompt, "instruction", "Please shorten it and ask again."))
        return problem;
    // With a selection, a long note is no reason to refuse: within_limits() cuts it. Without one,
    // the note itself is the text worked on.
    if (has_selection(request))
        return too_long(request.selected_text, "selected text",
                        "Please select a shorter part and ask again.");
    return too_long(request.content, "note", "Please select a part of it and ask again.");
}

ChatRequest within_limits(ChatRequest request) {
    std::size_t budget = kMaxInputCharacters;
    std::size_t kept = 0;
    // Newest turns first: the oldest ones are the least likely to matter to the next answer.
    for (auto turn = request.history.rbegin(); turn != request.history.rend(); ++turn, ++kept) {
        std::size_t length = character_count(turn->content);
        // Stops at the first turn that does not fit instead of skipping it, so the kept turns have
        // no gaps. Turns of 9,000, 8,000 and 5,000 characters, oldest first, leave 7,000 after the
        // newest two, and the oldest is dropped. A newest turn over the limit empties the history.
        if (length > budget) break;
        budget -= length;
    }
    request.history.erase(
        request.history.begin(),
        request.history.begin() + static_cast<std::ptrdiff_t>(request.history.size() - kept));
    return request;
}

NoteAssistRequest within_limits(NoteAssistRequest request) {
    // Without a selection the note passes through uncut, so its length is held only by
    // over_long_input().
    if (has_selection(request)) request.content = utf8_prefix(request.content, kMaxInputCharacters);
    return request;
}

std::string answer_cut_text() {
    return "This answer reached the assistant's limit of " + with_thousands(kMaxAnswerTokens) +
           " words and stops here.";
}

}  // namespace wexly::assistant
