// What a chat message asks about: which kinds of records, which due dates, priorities and
// statuses, whether it wants a count, and which words; a follow-up takes what it leaves out from
// the questions before it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

enum class DueWindow {
    dated,    // any due date
    undated,  // "no due date"
    overdue,
    today,
    tomorrow,
    this_week,    // today and the six days after it
    next_week,    // the seven days after those
    weekday,      // the next day (today included) with the weekday in `due_days`, 0 = Sunday
    on_day,       // exactly `due_days` days from today
    within_days,  // today up to `due_days` days from today
};
enum class StatusFilter { open, pending, in_progress, completed };
enum class PriorityFilter { urgent, high_or_urgent, medium, low };

struct ChatQuestion {
    bool tasks = false;
    bool notes = false;
    bool knowledge = false;
    bool breakdown = false;
    bool overview = false;
    bool count = false;  // "how many ...": the answer leads with the number
    std::optional<DueWindow> due;
    int due_days = 0;
    std::optional<StatusFilter> status;
    std::optional<PriorityFilter> priority;
    std::vector<std::string> topic;  // words of the question that say what the records are about, as typed
    std::string column;              // a column the message names ("in the Review column"), or empty
    std::string collection;          // likewise a collection ("my Recipes notes")

    bool names_a_kind() const { return tasks || notes || knowledge || breakdown || overview; }
    bool filters_tasks() const { return due || status || priority; }
};

// The names of the user's columns and collections, which a message may name as places.
struct PlaceNames {
    std::vector<std::string> columns;
    std::vector<std::string> collections;
};

// The message read on its own.
ChatQuestion read_question(const std::string& message, const PlaceNames& places = {});

// The newest message read against the user's earlier turns, oldest first: "which of those are
// urgent?" after "what is due this week?" asks for urgent tasks due this week.
ChatQuestion read_in_conversation(const ChatRequest& request, const PlaceNames& places = {});

}  // namespace wexly::assistant
