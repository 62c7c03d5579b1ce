// A question's selection in words, for the first sentence of an answer: "urgent tasks due in the
// next 7 days about "launch"".
#pragma once

#include <cstddef>
#include <string>

#include "assistant/chat_question.hpp"

namespace wexly::assistant {

// The tasks a question selects, for `count` of them.
std::string describe_tasks(const ChatQuestion& question, std::size_t count);
// " about "launch"", or "" without a topic.
std::string about_topic(const ChatQuestion& question);

}  // namespace wexly::assistant
