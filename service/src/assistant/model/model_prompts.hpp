// What the model is told for each request: the instructions, the user's records that ground the
// answer and the conversation so far, all in the system message; the request itself as the user's.
#pragma once

#include <vector>

#include "assistant/assistant.hpp"
#include "assistant/model/model_client.hpp"
#include "assistant/model/retrieval.hpp"

namespace wexly::assistant {

std::vector<ModelMessage> chat_prompt(const ChatRequest& request, const GroundingRecords& records,
                                      const std::string& today);
// The home screen's prompt carries its own instructions and JSON form; the board grounds it.
std::vector<ModelMessage> recommendation_prompt(const std::string& message,
                                                const std::vector<TaskRecord>& open_tasks,
                                                const std::string& today);
// Prioritise, summarise or a question about the board.
std::vector<ModelMessage> board_prompt(const TaskAssistRequest& request, const std::vector<TaskRecord>& tasks,
                                       const std::string& today);
std::vector<ModelMessage> breakdown_prompt(const TaskRecord& task, const std::string& today);
std::vector<ModelMessage> note_prompt(const NoteAssistRequest& request);

}  // namespace wexly::assistant
