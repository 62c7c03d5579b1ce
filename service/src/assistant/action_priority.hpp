// The priority that an action item's own words give it, if they give one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wexly::assistant {

// "high", "medium" or "low" where the text states it ("urgent", "ASAP", "!!",
// "low priority", "when possible", ...); nothing otherwise, so that no item
// claims a priority its author never set.
std::optional<std::string> stated_priority(std::string_view text);

}  // namespace wexly::assistant
