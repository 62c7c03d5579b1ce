// Streaming of composed answers and the task and card helpers every answer builder uses.
#include "assistant/reply.hpp"

#include <algorithm>

#include "assistant/text_tools.hpp"

namespace wexly::assistant {

// Sends a finished reply as events, and holds the rules by which tasks are judged, ordered,
// labelled and turned into card records. stream_reply sends the text before the cards and stops at
// the first event the sink refuses. The task rules build on each other: rank_open_tasks filters
// with is_open and sorts with task_precedes, which compares by priority_rank. Dates are compared
// as text, which gives the right order only while they are written year first with padded digits.
bool stream_reply(const Reply& reply, const EventSink& sink) {
    for (auto& token : word_tokens(reply.text)) {
        if (!sink(StreamEvent::token(token))) return false;
    }
    for (auto& card : reply.cards) {
        if (!sink(StreamEvent::ui(card.component, card.data))) return false;
    }
    return true;
}

int priority_rank(const std::string& priority) {
    if (priority == "urgent") return 0;
    if (priority == "high") return 1;
    if (priority == "medium") return 2;
    if (priority == "low") return 3;
    return 4;
}

// Any status but "completed" counts as open, an empty or unknown one included.
bool is_open(const TaskRecord& task) { return task.status != "completed"; }

bool is_overdue(const TaskRecord& task, const std::string& today) {
    // Date-times sort like their date part, so the first ten characters are enough.
    return is_open(task) && !task.due_date.empty() && task.due_date.substr(0, 10) < today;
}

bool task_precedes(const TaskRecord& a, const TaskRecord& b) {
    int pa = priority_rank(a.priority);
    int pb = priority_rank(b.priority);
    if (pa != pb) return pa < pb;
    // When just one task has a date, it goes first. Comparing the texts alone would put the
    // undated one ahead, as an empty string sorts before any other.
    if (a.due_date.empty() != b.due_date.empty()) return !a.due_date.empty();
    return a.due_date < b.due_date;
}

std::vector<TaskRecord> rank_open_tasks(std::vector<TaskRecord> tasks) {
    std::erase_if(tasks, [](const TaskRecord& t) { return !is_open(t); });
    std::stable_sort(tasks.begin(), tasks.end(), task_precedes);
    return tasks;
}

std::string priority_label(const std::string& priority) {
    return priority.empty() ? "No" : capitalize_first(priority);
}

// A completed task with a past date reads "due 2025-03-05", since is_overdue holds only for open
// ones.
std::string due_label(const TaskRecord& task, const std::string& today) {
    if (task.due_date.empty()) return {};
    std::string date = task.due_date.substr(0, 10);
    if (is_overdue(task, today)) return "overdue since " + date;
    if (date == today) return "due today";
    return "due " + date;
}

nlohmann::json task_card_record(const TaskRecord& task) {
    nlohmann::json j = {
        {"id", task.id}, {"title", task.title}, {"priority", task.priority}, {"status", task.status}};
    if (!task.description.empty()) j["description"] = task.description;
    if (!task.due_date.empty()) j["due_date"] = task.due_date;
    if (!task.column_name.empty()) j["column_name"] = task.column_name;
    return j;
}

nlohmann::json note_card_record(const NoteRecord& note) {
    nlohmann::json j = {{"id", note.id}, {"title", note.title}, {"content", utf8_prefix(note.content, 200)}};
    if (!note.collection_name.empty()) j["collection_name"] = note.collection_name;
    return j;
}

nlohmann::json document_card_record(const DocumentRecord& document) {
    std::string excerpt = utf8_prefix(document.content, 300);
    // A shorter excerpt means the content was cut, and only then are the dots added.
    if (excerpt.size() < document.content.size()) excerpt += "...";
    std::string source =
        document.category.empty() ? document.type : document.category + " · " + document.type;
    return {{"id", document.id}, {"title", document.title}, {"content", excerpt}, {"source", source}};
}

}  // namespace wexly::assistant
