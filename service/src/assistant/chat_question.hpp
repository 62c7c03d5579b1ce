// What a chat message asks about: which kinds of records, which due dates, priorities and
// statuses, and which words; a follow-up takes what it leaves out from the questions before it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

enum class DueWindow { dated, overdue, today, tomorrow, this_week, next_week };
enum class StatusFilter { open, pending, in_progress, completed };
enum class PriorityFilter { urgent, high_or_urgent, medium, low };

struct ChatQuestion {
    bool tasks = false;
    bool notes = false;
    bool knowledge = false;
    bool breakdown = false;
    bool overview = false;
    std::optional<DueWindow> due;
    std::optional<StatusFilter> status;
    std::optional<PriorityFilter> priority;
    std::vector<std::string> topic;  // words of the question that say what the records are about

    bool names_a_kind() const { return tasks || notes || knowledge || breakdown || overview; }
    bool filters_tasks() const { return due || status || priority; }
};

// The message read on its own.
ChatQuestion read_question(const std::string& message);

// The newest message read against the user's earlier turns, oldest first: "which of those are
// urgent?" after "what is due this week?" asks for urgent tasks due this week.
ChatQuestion read_in_conversation(const ChatRequest& request);

}  // namespace wexly::assistant
