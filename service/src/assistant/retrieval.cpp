// From a question to searches of the user's records. A question that names no kind of record is
// looked up in all of them; kinds whose records hold every word win over those that hold some.
#include "assistant/retrieval.hpp"

#include "assistant/calendar_days.hpp"

namespace wexly::assistant {

// Turns a question into searches of the user's records and decides which results to keep.
// task_query translates the question's filters into statuses, priorities and a range of due dates
// counted from today. retrieve reads the message in its conversation and searches the kinds of
// record it is about. When the question has topic words but names no kind, all three searches run,
// the weaker results are dropped, and the kinds that remain are written back into the question.
TaskQuery task_query(const ChatQuestion& q, const std::string& today, std::size_t limit) {
    TaskQuery query;
    query.words = q.topic;
    query.column = q.column;
    query.limit = limit;
    // Completed work is listed only when asked for, or when the question names a column.
    auto status = q.status           ? *q.status
                  : q.column.empty() ? StatusFilter::open
                                     : std::optional<StatusFilter>{};
    // Replaces even a status the question gave, so an overdue search covers pending and
    // in_progress tasks only.
    if (q.due == DueWindow::overdue) status = StatusFilter::open;
    if (status) {
        switch (*status) {
            case StatusFilter::open:
                query.statuses = {"pending", "in_progress"};
                break;
            case StatusFilter::pending:
                query.statuses = {"pending"};
                break;
            case StatusFilter::in_progress:
                query.statuses = {"in_progress"};
                break;
            case StatusFilter::completed:
                query.statuses = {"completed"};
                break;
        }
    }
    if (q.priority) {
        switch (*q.priority) {
            case PriorityFilter::urgent:
                query.priorities = {"urgent"};
                break;
            case PriorityFilter::high_or_urgent:
                query.priorities = {"urgent", "high"};
                break;
            case PriorityFilter::medium:
                query.priorities = {"medium"};
                break;
            case PriorityFilter::low:
                query.priorities = {"low"};
                break;
        }
    }
    auto window = [&](int from, int to) {
        query.due_from = add_days(today, from);
        query.due_to = add_days(today, to);
    };
    if (q.due) {
        switch (*q.due) {
            case DueWindow::dated:
                // The earliest date this form can write serves as the lower bound, and due_to
                // stays unset, so there is no latest day.
                query.due_from = "0000-01-01";
                break;
            case DueWindow::undated:
                query.undated = true;
                break;
            case DueWindow::overdue:
                query.due_from = "0000-01-01";
                query.due_to = add_days(today, -1);
                break;
            case DueWindow::today:
                window(0, 0);
                break;
            case DueWindow::tomorrow:
                window(1, 1);
                break;
            // Weeks run from today, not from a fixed weekday: on 2025-03-05 this_week is 03-05 to
            // 03-11 and next_week is 03-12 to 03-18.
            case DueWindow::this_week:
                window(0, 6);
                break;
            case DueWindow::next_week:
                window(7, 13);
                break;
            case DueWindow::weekday: {
                // due_days holds a weekday here, whereas on_day and within_days below read it as a
                // number of days from today.
                int ahead = days_until_weekday(today, q.due_days);
                window(ahead, ahead);
                break;
            }
            case DueWindow::on_day:
                window(q.due_days, q.due_days);
                break;
            case DueWindow::within_days:
                window(0, q.due_days);
                break;
        }
    }
    return query;
}

Retrieved retrieve(const ChatRequest& request, const UserContext& context, std::size_t limit) {
    Retrieved out;
    out.question = read_in_conversation(request, {context.column_names(), context.collection_names()});
    // A reference into the result, so the kinds set at the end reach the caller.
    auto& q = out.question;
    const bool any_kind = !q.names_a_kind() && !q.topic.empty();
    const auto today = context.today();
    if (q.tasks || any_kind) {
        out.tasks = context.find_tasks(task_query(q, today, limit));
    } else if (q.breakdown) {
        // The task to break down: the open one its words name, else the most pressing.
        ChatQuestion named;
        // Only the words are carried over, so the question's priority, due date or column cannot
        // hide the task they name.
        named.topic = q.topic;
        out.tasks = context.find_tasks(task_query(named, today, 1));
        if (out.tasks.total == 0) out.tasks = context.find_tasks(task_query(ChatQuestion{}, today, 1));
    }
    if (q.notes || any_kind) out.notes = context.find_notes({q.topic, q.collection, limit});
    if (q.knowledge || any_kind) out.documents = context.find_documents({q.topic, limit});
    if (any_kind) {
        auto strong = [](const auto& m) { return m.total > 0 && m.all_words; };
        bool some_strong = strong(out.tasks) || strong(out.notes) || strong(out.documents);
        auto keep = [&](auto& m) {
            // Say tasks hold both words of "budget review", notes only one and documents none:
            // tasks stay, notes and documents are emptied. Had no kind held both words, the notes
            // would stay.
            bool kept = m.total > 0 && (strong(m) || !some_strong);
            if (!kept) m = {};
            return kept;
        };
        q.tasks = keep(out.tasks);
        q.notes = keep(out.notes);
        q.knowledge = keep(out.documents);
    }
    return out;
}

}  // namespace wexly::assistant
