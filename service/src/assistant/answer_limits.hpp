// How much any engine reads and writes for one request. A request whose own text is too long
// is refused with a reason rather than cut; earlier context is trimmed to fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

inline constexpr std::size_t kMaxInputCharacters = 20'000;
inline constexpr std::size_t kMaxAnswerTokens = 4'000;

// Why the request is too long for the assistant, or nothing when it fits.
std::optional<std::string> over_long_input(const ChatRequest& request);
std::optional<std::string> over_long_input(const TaskAssistRequest& request);
std::optional<std::string> over_long_input(const NoteAssistRequest& request);

// The request with its context within the limit: the most recent chat turns that fit, and the
// note around a selection cut to its beginning (the selection is what is worked on).
ChatRequest within_limits(ChatRequest request);
NoteAssistRequest within_limits(NoteAssistRequest request);

// The text of the "error" event that ends an answer at kMaxAnswerTokens.
std::string answer_cut_text();

}  // namespace wexly::assistant
