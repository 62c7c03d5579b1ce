// The records a chat question is about: tasks by due date, status, priority and words; notes and
// documents by words. An empty selection means nothing matches, never "everything".
#pragma once

#include <string>
#include <vector>

#include "assistant/chat_question.hpp"

namespace wexly::assistant {

// Most pressing first.
std::vector<TaskRecord> select_tasks(const ChatQuestion& question, const UserContext& context);
// Best match first; every note when the question names no topic.
std::vector<NoteRecord> select_notes(const ChatQuestion& question, const UserContext& context);
std::vector<DocumentRecord> select_documents(const ChatQuestion& question, const UserContext& context);

// "urgent tasks due in the next 7 days about "launch"": what the selection holds, in words.
std::string describe_tasks(const ChatQuestion& question, std::size_t count);
// " about "launch"", or "" without a topic.
std::string about_topic(const ChatQuestion& question);

}  // namespace wexly::assistant
