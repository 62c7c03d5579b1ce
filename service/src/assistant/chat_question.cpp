// Reading a chat message into a question: kind words by their stems, filters by phrases, and the
// remaining meaningful words as its topic.
#include "assistant/chat_question.hpp"

#include <algorithm>

#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Words that say what kind of record is asked for, or how, rather than what it is about.
const std::vector<std::string> intent_words = {
    "task",      "tasks",      "todo",      "todos",    "board",    "note",       "notes",    "document",
    "documents", "docs",       "knowledge", "base",     "priority", "priorities", "high",     "low",
    "medium",    "urgent",     "important", "due",      "today",    "tomorrow",   "overdue",  "late",
    "pending",   "completed",  "done",      "finished", "progress", "open",       "deadline", "deadlines",
    "break",     "down",       "breakdown", "subtasks", "summary",  "summarize",  "overview", "search",
    "look",      "need",       "work",      "working",  "first",    "next",       "focus",    "wiki",
    "reference", "references", "written",   "write",    "wrote",    "saved",      "anything", "everything",
    "stuff",     "things",     "thing",     "hello",    "help",     "week",       "month",    "doing",
    "status",    "related",    "called",    "ones",     "only",     "just",       "also",     "more",
    "again",     "instead",    "same",      "among",    "left",     "remaining",  "items",    "item",
    "else",      "still",      "soon",      "upcoming", "coming",   "started",    "plate",    "days"};

bool is_intent_word(const std::string& word) {
    return std::find(intent_words.begin(), intent_words.end(), word) != intent_words.end();
}

std::optional<DueWindow> due_of(const std::string& m) {
    if (contains_any_phrase(m, {"overdue", "late", "past due", "behind"})) return DueWindow::overdue;
    if (contains_any_phrase(m, {"next week"})) return DueWindow::next_week;
    if (contains_any_phrase(m, {"this week", "the week", "7 days", "seven days", "coming days"}))
        return DueWindow::this_week;
    if (contains_any_phrase(m, {"tomorrow"})) return DueWindow::tomorrow;
    if (contains_any_phrase(m, {"today", "tonight"})) return DueWindow::today;
    if (contains_any_phrase(m, {"due", "deadline", "deadlines", "due date", "due dates"}))
        return DueWindow::dated;
    return std::nullopt;
}

std::optional<StatusFilter> status_of(const std::string& m) {
    if (contains_any_phrase(m, {"completed", "finished", "done"})) return StatusFilter::completed;
    if (contains_any_phrase(m, {"in progress", "in-progress", "started", "ongoing"}))
        return StatusFilter::in_progress;
    if (contains_any_phrase(m, {"pending", "not started"})) return StatusFilter::pending;
    if (contains_any_phrase(m, {"open", "unfinished", "remaining", "left"})) return StatusFilter::open;
    return std::nullopt;
}

std::optional<PriorityFilter> priority_of(const std::string& m) {
    if (contains_any_phrase(m, {"urgent"})) return PriorityFilter::urgent;
    if (contains_any_phrase(m, {"high priority", "high-priority", "important", "high"}))
        return PriorityFilter::high_or_urgent;
    if (contains_any_phrase(m, {"medium priority", "medium-priority", "medium"}))
        return PriorityFilter::medium;
    if (contains_any_phrase(m, {"low priority", "low-priority", "low"})) return PriorityFilter::low;
    return std::nullopt;
}

// "those", "them": the message narrows the records of the answer before.
bool refers_back(const std::string& m) {
    return contains_any_phrase(m, {"those", "them", "these", "that list", "same", "among", "of which"});
}

// "and ...?", "what about ...?": the message goes on with the subject of the one before.
bool goes_on(const std::string& m) {
    auto start = trim(m);
    return start.starts_with("and ") || start.starts_with("only ") || start.starts_with("just ") ||
           contains_any_phrase(m, {"what about", "how about", "and the", "any of"});
}

}  // namespace

ChatQuestion read_question(const std::string& message) {
    const auto m = lower_ascii(message);
    const auto words = keywords(m);
    // Whole words by their start, so "onboarding" does not ask about the board.
    auto mentions = [&](std::initializer_list<std::string_view> stems) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return std::any_of(stems.begin(), stems.end(),
                               [&](std::string_view s) { return w.starts_with(s); });
        });
    };
    ChatQuestion q;
    q.breakdown =
        contains_any(m, {"break down", "break it down"}) || mentions({"breakdown", "subtask", "split"});
    q.knowledge = mentions({"knowledge", "document", "docs", "wiki", "reference"});
    q.notes = mentions({"note"});
    q.tasks = !q.breakdown &&
              (contains_any(m, {"to do", "to-do", "work on"}) ||
               mentions({"task", "todo", "board", "deadline", "due", "overdue", "urgent", "priorit"}));
    q.overview =
        contains_any(m, {"how am i doing"}) || mentions({"summary", "summari", "overview", "status"});
    q.due = due_of(m);
    q.status = status_of(m);
    q.priority = priority_of(m);
    for (auto& w : words) {
        if (!is_intent_word(w)) q.topic.push_back(w);
    }
    // Dates, priorities and statuses belong to tasks alone.
    if (!q.names_a_kind() && q.filters_tasks()) q.tasks = true;
    return q;
}

namespace {

ChatQuestion continued(ChatQuestion q, const ChatQuestion& earlier, const std::string& message) {
    const auto m = lower_ascii(message);
    const bool narrows = refers_back(m);
    const bool follows = narrows || goes_on(m) || (!q.names_a_kind() && q.filters_tasks());
    if (!follows || !(earlier.tasks || earlier.notes || earlier.knowledge)) return q;
    const bool kind_taken = !q.names_a_kind();
    if (kind_taken) {
        q.tasks = earlier.tasks || (q.filters_tasks() && !earlier.notes && !earlier.knowledge);
        q.notes = earlier.notes && !q.filters_tasks();
        q.knowledge = earlier.knowledge && !q.filters_tasks();
        if (!q.names_a_kind()) q.tasks = true;
    }
    if (q.topic.empty()) q.topic = earlier.topic;
    if (narrows) {
        if (!q.due) q.due = earlier.due;
        if (!q.status) q.status = earlier.status;
        if (!q.priority) q.priority = earlier.priority;
    }
    return q;
}

}  // namespace

ChatQuestion read_in_conversation(const ChatRequest& request) {
    ChatQuestion earlier;
    for (auto& turn : request.history) {
        if (turn.role != "user") continue;
        earlier = continued(read_question(turn.content), earlier, turn.content);
    }
    return continued(read_question(request.message), earlier, request.message);
}

}  // namespace wexly::assistant
