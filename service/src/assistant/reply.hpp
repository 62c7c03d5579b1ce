// A composed answer (text plus result cards) and the pieces shared by the answer builders.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

struct Card {
    std::string component;
    nlohmann::json data;
};

struct Reply {
    std::string text;
    std::vector<Card> cards;
};

Reply chat_reply(const ChatRequest& request, const UserContext& context);
Reply task_reply(const TaskAssistRequest& request, const UserContext& context);
Reply note_reply(const NoteAssistRequest& request);

// Sends the text word by word, then the cards. Returns false when the sink stopped it.
bool stream_reply(const Reply& reply, const EventSink& sink);

// Task helpers shared by chat and the task board answers.
int priority_rank(const std::string& priority);  // urgent 0 ... low 3, unknown 4
bool is_open(const TaskRecord& task);
bool is_overdue(const TaskRecord& task, const std::string& today);
// Most pressing first: by priority, then the earliest due date, undated last.
bool task_precedes(const TaskRecord& a, const TaskRecord& b);
std::vector<TaskRecord> rank_open_tasks(std::vector<TaskRecord> tasks);
std::string priority_label(const std::string& priority);  // "High"
// "due 2025-03-05", "due today", "overdue since 2025-03-05", or "" without a due date.
std::string due_label(const TaskRecord& task, const std::string& today);

// Suggested subtasks for one task, as "subtask_list" records.
nlohmann::json suggest_subtasks(const TaskRecord& task);

nlohmann::json task_card_record(const TaskRecord& task);
nlohmann::json note_card_record(const NoteRecord& note);
nlohmann::json document_card_record(const DocumentRecord& document);

}  // namespace wexly::assistant
