// The built-in engine's answer to the home screen's recommendation prompt: exactly one JSON
// object whose title and description name the one task worth doing now.
#pragma once

#include <cstddef>
#include <string>

#include "assistant/reply.hpp"

namespace wexly::assistant {

inline constexpr std::size_t kMaxRecommendationTitleWords = 8;
inline constexpr std::size_t kMaxRecommendationDescriptionWords = 30;

Reply recommendation_reply(const std::string& prompt, const UserContext& context);

}  // namespace wexly::assistant
