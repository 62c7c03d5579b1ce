// Selecting records for a chat answer. A word counts wherever it occurs in a record's own texts
// ("launch" finds "relaunching"); the filters all apply together.
#include "assistant/chat_selection.hpp"

#include <algorithm>

#include "assistant/calendar_days.hpp"
#include "assistant/reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Narrows the user's tasks, notes and documents to those a ChatQuestion is about, and puts that
// selection into words. The text functions here decide which fields are searched; by_topic scores
// each record through hits and ranks what is left. Tasks are first filtered and sorted in
// select_tasks, so by_topic receives them in their final order for equal scores, while notes and
// documents go to it directly. describe_tasks and about_topic work from the question alone, so
// they must be given the same question that made the selection.
std::string task_text(const TaskRecord& t) {
    return t.title + " " + t.description + " " + t.category + " " + t.column_name;
}
std::string note_text(const NoteRecord& n) { return n.title + " " + n.content + " " + n.collection_name; }
std::string document_text(const DocumentRecord& d) {
    std::string text = d.title + " " + d.content + " " + d.category;
    for (auto& tag : d.tags) text += " " + tag;
    return text;
}

// Counts the topic words found, not how often they occur: {"launch", "plan"} on "Launch the
// relaunch" gives 1. Only the text is lowered, so a topic word holding capitals would match
// nothing.
int hits(const std::string& text, const std::vector<std::string>& topic) {
    auto lower = lower_ascii(text);
    int n = 0;
    for (auto& w : topic) n += lower.find(w) != std::string::npos;
    return n;
}

// Keeps the records that mention a topic word, most words first, list order among equals.
template <typename Record, typename Text>
std::vector<Record> by_topic(std::vector<Record> records, const std::vector<std::string>& topic, Text text) {
    // Without a topic each record would score 0 and be dropped below, so the list is returned as
    // it came.
    if (topic.empty()) return records;
    std::vector<std::pair<int, Record>> scored;
    for (auto& r : records) {
        // The text is built and scored before the record is moved into the scored list; after the
        // move the source record must not be read.
        if (int h = hits(text(r), topic); h > 0) scored.emplace_back(h, std::move(r));
    }
    // Scores 1, 2, 1 for A, B, C come out as B, A, C. A plain sort could swap A and C and lose the
    // order the caller set up.
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<Record> out;
    for (auto& entry : scored) out.push_back(std::move(entry.second));
    return out;
}

bool status_fits(const TaskRecord& t, StatusFilter status) {
    switch (status) {
        case StatusFilter::open:
            return is_open(t);
        case StatusFilter::pending:
            return t.status == "pending";
        case StatusFilter::in_progress:
            return t.status == "in_progress";
        case StatusFilter::completed:
            return t.status == "completed";
    }
    // Reached only for a value outside the enumerators, which then filters nothing.
    return true;
}

bool priority_fits(const TaskRecord& t, PriorityFilter priority) {
    switch (priority) {
        case PriorityFilter::urgent:
            return t.priority == "urgent";
        case PriorityFilter::high_or_urgent:
            return t.priority == "urgent" || t.priority == "high";
        case PriorityFilter::medium:
            return t.priority == "medium";
        case PriorityFilter::low:
            return t.priority == "low";
    }
    return true;
}

// A task without a due date fits no window, not even the ones that exclude little, such as dated.
bool due_fits(const TaskRecord& t, DueWindow due, const std::string& today) {
    if (t.due_date.empty()) return false;
    // Keeps the date and drops a time after it: "2025-03-07T09:00" becomes "2025-03-07". The
    // comparisons below are on text, which follows the calendar as long as both sides are
    // zero-padded year-month-day.
    const auto date = t.due_date.substr(0, 10);
    switch (due) {
        case DueWindow::dated:
            return true;
        case DueWindow::overdue:
            return is_overdue(t, today);
        case DueWindow::today:
            return date == today;
        case DueWindow::tomorrow:
            return date == add_days(today, 1);
        case DueWindow::this_week:
            // Both ends count. With today 2025-03-03 this window runs to 2025-03-09 and next_week
            // from 2025-03-10 to 2025-03-16, so the two rolling windows meet without gap or
            // overlap, whatever the weekday.
            return date >= today && date <= add_days(today, 6);
        case DueWindow::next_week:
            return date >= add_days(today, 7) && date <= add_days(today, 13);
    }
    return true;
}

}  // namespace

std::vector<TaskRecord> select_tasks(const ChatQuestion& question, const UserContext& context) {
    auto tasks = context.tasks();
    const auto today = context.today();
    // Completed work is listed only when asked for; overdue work is open by definition.
    const auto status = question.status.value_or(StatusFilter::open);
    // One failed filter removes the task. An absent priority or due window rejects nothing, but a
    // status is in force even when the question names none.
    std::erase_if(tasks, [&](const TaskRecord& t) {
        return !status_fits(t, status) || (question.priority && !priority_fits(t, *question.priority)) ||
               (question.due && !due_fits(t, *question.due, today));
    });
    // Must come before by_topic, whose stable sort keeps this order among tasks with equally many
    // topic words.
    std::stable_sort(tasks.begin(), tasks.end(), task_precedes);
    return by_topic(std::move(tasks), question.topic, task_text);
}

std::vector<NoteRecord> select_notes(const ChatQuestion& question, const UserContext& context) {
    return by_topic(context.notes(), question.topic, note_text);
}

std::vector<DocumentRecord> select_documents(const ChatQuestion& question, const UserContext& context) {
    return by_topic(context.documents(), question.topic, document_text);
}

std::string about_topic(const ChatQuestion& question) {
    if (question.topic.empty()) return {};
    std::string words;
    // The space goes in only from the second word on: {"launch", "plan"} becomes "launch plan".
    for (auto& w : question.topic) words += (words.empty() ? "" : " ") + w;
    return " about \"" + words + "\"";
}

// Adjectives go before the noun and the due phrase after it, as in "open high-priority tasks due
// tomorrow". The count only picks singular or plural and is not printed; 0 takes the plural.
std::string describe_tasks(const ChatQuestion& question, std::size_t count) {
    std::string text;
    if (question.status) {
        switch (*question.status) {
            case StatusFilter::open:
                text += "open ";
                break;
            case StatusFilter::pending:
                text += "pending ";
                break;
            case StatusFilter::in_progress:
                text += "in-progress ";
                break;
            case StatusFilter::completed:
                text += "completed ";
                break;
        }
    }
    if (question.priority) {
        switch (*question.priority) {
            case PriorityFilter::urgent:
                text += "urgent ";
                break;
            case PriorityFilter::high_or_urgent:
                text += "high-priority ";
                break;
            case PriorityFilter::medium:
                text += "medium-priority ";
                break;
            case PriorityFilter::low:
                text += "low-priority ";
                break;
        }
    }
    // Overdue reads as an adjective, so it is added before the noun and its case in the later
    // switch stays empty.
    if (question.due == DueWindow::overdue) text += "overdue ";
    text += count == 1 ? "task" : "tasks";
    if (question.due) {
        switch (*question.due) {
            case DueWindow::dated:
                text += " with a due date";
                break;
            case DueWindow::overdue:
                break;
            case DueWindow::today:
                text += " due today";
                break;
            case DueWindow::tomorrow:
                text += " due tomorrow";
                break;
            case DueWindow::this_week:
                text += " due in the next 7 days";
                break;
            case DueWindow::next_week:
                text += " due next week";
                break;
        }
    }
    return text + about_topic(question);
}

}  // namespace wexly::assistant
