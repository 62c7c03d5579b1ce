// Wording of the filters a question applies, in the order an English speaker puts them.
#include "assistant/question_wording.hpp"

#include <array>

namespace wexly::assistant {
namespace {

// Turns a question's filters into an English phrase by joining fragments in a fixed order. Words
// that go before the noun end in a space and those that go after it begin with one, so
// describe_tasks can append them without adding separators. An absent filter adds nothing, and
// about_topic closes the phrase or serves by itself.
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

const char* status_word(StatusFilter status) {
    switch (status) {
        case StatusFilter::open:
            return "open ";
        case StatusFilter::pending:
            return "pending ";
        case StatusFilter::in_progress:
            return "in-progress ";
        case StatusFilter::completed:
            return "completed ";
    }
    // Reached only by a value outside the enumerators, which then adds no word.
    return "";
}

const char* priority_word(PriorityFilter priority) {
    switch (priority) {
        case PriorityFilter::urgent:
            return "urgent ";
        case PriorityFilter::high_or_urgent:
            return "high-priority ";
        case PriorityFilter::medium:
            return "medium-priority ";
        case PriorityFilter::low:
            return "low-priority ";
    }
    return "";
}

std::string due_words(DueWindow due, int days) {
    switch (due) {
        case DueWindow::dated:
            return " with a due date";
        case DueWindow::undated:
            return " without a due date";
        // Empty because describe_tasks has already put "overdue" in front of the noun.
        case DueWindow::overdue:
            return "";
        case DueWindow::today:
            return " due today";
        case DueWindow::tomorrow:
            return " due tomorrow";
        case DueWindow::this_week:
            return " due in the next 7 days";
        case DueWindow::next_week:
            return " due next week";
        case DueWindow::weekday:
            // Day 0 is Sunday; the modulo keeps the index inside the table, so 8 gives Monday.
            return std::string(" due on ") + kWeekdayNames[static_cast<std::size_t>(days) % 7];
        case DueWindow::on_day:
            // The singular is needed only for 1: 3 gives " due in 3 days".
            return days == 1 ? " due in 1 day" : " due in " + std::to_string(days) + " days";
        case DueWindow::within_days:
            return " due within " + std::to_string(days) + (days == 1 ? " day" : " days");
    }
    return "";
}

}  // namespace

std::string about_topic(const ChatQuestion& question) {
    if (question.topic.empty()) return {};
    std::string words;
    // Topic words are joined by single spaces, with none before the first.
    for (auto& w : question.topic) words += (words.empty() ? "" : " ") + w;
    return " about \"" + words + "\"";
}

// One open, overdue task in column Doing reads "open overdue task in the Doing column". A count of
// 0 takes the plural.
std::string describe_tasks(const ChatQuestion& question, std::size_t count) {
    std::string text;
    if (question.status) text += status_word(*question.status);
    if (question.priority) text += priority_word(*question.priority);
    if (question.due == DueWindow::overdue) text += "overdue ";
    text += count == 1 ? "task" : "tasks";
    if (question.due) text += due_words(*question.due, question.due_days);
    if (!question.column.empty()) text += " in the " + question.column + " column";
    return text + about_topic(question);
}

}  // namespace wexly::assistant
