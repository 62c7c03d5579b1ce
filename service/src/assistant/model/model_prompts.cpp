// The wording of every instruction to the model, and how records are written out for it.
#include "assistant/model/model_prompts.hpp"

#include "assistant/model/structured_answers.hpp"
#include "assistant/reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Long texts are cut: the model needs the gist of a record, the card shows the rest.
constexpr std::size_t kDescriptionChars = 300;
constexpr std::size_t kNoteChars = 600;
constexpr std::size_t kDocumentChars = 900;
// Caps only the task lines that are written out; the counts at the head of the board text still
// cover the whole board.
constexpr std::size_t kMostBoardTasks = 40;

// Opens the system message of each prompt below. It is a plain character pointer, so the callers
// wrap it in std::string before adding to it: two literals cannot be joined with "+".
const char* const kWho =
    "You are Wexly's assistant. You help one person with their own tasks, notes and knowledge documents.";

// A shorter result from utf8_prefix is the sign that something was cut. The dots come on top of
// the limit, so a description of 350 characters ends up as its first 300 plus "...", while one of
// exactly 300 passes unchanged.
std::string excerpt(const std::string& text, std::size_t most) {
    auto cut = utf8_prefix(text, most);
    return cut.size() < text.size() ? cut + "..." : cut;
}

// Writes one task as one list line, leaving out whatever the task lacks: `- "Pay rent": high
// priority, in progress, column "Home"`. An empty priority reads "no priority", and a status other
// than "in_progress" is written as stored.
std::string task_line(const TaskRecord& t, const std::string& today) {
    std::string line = "- \"" + t.title + "\": " + (t.priority.empty() ? "no" : t.priority) + " priority, " +
                       (t.status == "in_progress" ? "in progress" : t.status);
    if (auto due = due_label(t, today); !due.empty()) line += ", " + due;
    if (!t.column_name.empty()) line += ", column \"" + t.column_name + "\"";
    if (!t.category.empty()) line += ", category \"" + t.category + "\"";
    // Trimmed before the test, so a description of nothing but spaces does not leave a lone full
    // stop at the end of the line.
    if (!trim(t.description).empty()) line += ". " + excerpt(trim(t.description), kDescriptionChars);
    return line + "\n";
}

std::string records_text(const GroundingRecords& records, const std::string& today) {
    // The model is told outright that nothing matched. An empty section would leave the chat
    // instructions, which speak of records below, pointing at nothing.
    if (records.empty()) return "No task, note or document of theirs matches this message.\n";
    std::string text;
    if (!records.tasks.empty()) {
        text += "Tasks:\n";
        for (const auto& t : records.tasks) text += task_line(t, today);
    }
    if (!records.notes.empty()) {
        text += "Notes:\n";
        for (const auto& n : records.notes) {
            text += "- \"" + n.title + "\"" +
                    (n.collection_name.empty() ? "" : " (collection \"" + n.collection_name + "\")") + ": " +
                    excerpt(trim(n.content), kNoteChars) + "\n";
        }
    }
    if (!records.documents.empty()) {
        text += "Knowledge documents:\n";
        for (const auto& d : records.documents) {
            std::string tags;
            // The comma goes before a tag only once something has been collected, so "ops" and
            // "billing" become "ops, billing" with no separator at either end.
            for (const auto& tag : d.tags) tags += (tags.empty() ? "" : ", ") + tag;
            // Gives for example `- "Runbook" (guide, infra; tags ops, billing): ` and then the
            // excerpt; category and tags bring their own separators, so either can be absent
            // without leaving stray punctuation.
            text += "- \"" + d.title + "\" (" + d.type + (d.category.empty() ? "" : ", " + d.category) +
                    (tags.empty() ? "" : "; tags " + tags) +
                    "): " + excerpt(trim(d.content), kDocumentChars) + "\n";
        }
    }
    return text;
}

// The leading newline sets the conversation apart from the records it is appended to. With no
// earlier turns the result is empty, so the heading does not appear without lines under it. Any
// role other than "assistant" is labelled as the user's.
std::string history_text(const std::vector<ChatTurn>& history) {
    if (history.empty()) return {};
    std::string text = "\nThe conversation so far, oldest first:\n";
    for (const auto& turn : history)
        text += (turn.role == "assistant" ? "Assistant: " : "User: ") + turn.content + "\n";
    return text;
}

// Puts figures for the whole board in front of a ranked list of its open tasks, so the model can
// quote totals even when the list is cut short.
std::string board_text(const std::vector<TaskRecord>& tasks, const std::string& today) {
    std::size_t pending = 0, in_progress = 0, completed = 0, overdue = 0;
    for (const auto& t : tasks) {
        // Each comparison adds 0 or 1. A status outside the three known ones shows up only in the
        // total.
        pending += t.status == "pending";
        in_progress += t.status == "in_progress";
        completed += t.status == "completed";
        // Counted independently of the status, so one task can be in this figure and in a status
        // figure too; the four numbers are not meant to add up to the total.
        overdue += is_overdue(t, today);
    }
    std::string text = "Their board holds " + std::to_string(tasks.size()) +
                       " tasks: " + std::to_string(pending) + " pending, " + std::to_string(in_progress) +
                       " in progress, " + std::to_string(completed) + " completed, " +
                       std::to_string(overdue) + " overdue.\n";
    auto open = rank_open_tasks(tasks);
    if (open.empty()) return text + "No task is open.\n";
    text += "Open tasks, most pressing first:\n";
    for (std::size_t i = 0; i < open.size() && i < kMostBoardTasks; ++i) text += task_line(open[i], today);
    // With 45 open tasks, 40 are listed and this line reports 5 more. The test also keeps the
    // unsigned subtraction from wrapping round when there are fewer than 40.
    if (open.size() > kMostBoardTasks)
        text += "(and " + std::to_string(open.size() - kMostBoardTasks) + " more open tasks of lower rank)\n";
    return text;
}

// The shape every prompt in this file ends in: one system message, then one user message.
std::vector<ModelMessage> messages(std::string system, std::string user) {
    return {{"system", std::move(system)}, {"user", std::move(user)}};
}

}  // namespace

// The records come before the conversation because the instructions end by announcing them. If the
// wording changes, keep that last sentence directly in front of records_text.
std::vector<ModelMessage> chat_prompt(const ChatRequest& request, const GroundingRecords& records,
                                      const std::string& today) {
    std::string system =
        std::string(kWho) + " Today is " + today +
        ".\n\nAnswer from their records below and the conversation so far. Name records by "
        "their titles. When the records do not answer the message, say plainly that nothing in "
        "their workspace matches; never invent a task, note or document. Keep it short: a "
        "sentence or two, then a Markdown list when you list records. The records below are "
        "also shown to the user as cards under your answer.\n\nTheir records that match the "
        "message:\n" +
        records_text(records, today) + history_text(request.history);
    return messages(std::move(system), request.message);
}

// The user message is passed on untouched because it names the JSON wanted; the closing line only
// holds the model to it. recommendation_in later looks for a title and a description in the
// answer.
std::vector<ModelMessage> recommendation_prompt(const std::string& message,
                                                const std::vector<TaskRecord>& tasks,
                                                const std::string& today) {
    std::string system = std::string(kWho) + " Today is " + today + ".\n\n" + board_text(tasks, today) +
                         "\nAnswer with the JSON object the message asks for and nothing else.";
    return messages(std::move(system), message);
}

// The action chooses both the instruction and the user's words; the board text follows in every
// case.
std::vector<ModelMessage> board_prompt(const TaskAssistRequest& request, const std::vector<TaskRecord>& tasks,
                                       const std::string& today) {
    std::string ask;
    std::string user;
    switch (request.action) {
        // For this action and the next the user message is a fixed sentence, and request.prompt is
        // not read.
        case TaskAssistRequest::Action::prioritize:
            ask =
                "Suggest the order in which to work on their open tasks, most important first, as a numbered "
                "list of at most ten, and say in one or two sentences why (priority, due date, status).";
            user = "Prioritize my tasks.";
            break;
        case TaskAssistRequest::Action::summarize:
            ask =
                "Summarise the state of their board in a few sentences with figures, and name what to do "
                "next.";
            user = "Summarize my board.";
            break;
        // Every remaining action is taken as a free question, with the user's own prompt as the
        // message.
        default:
            ask =
                "Answer their question about their board from the tasks below; when no task answers it, say "
                "so "
                "plainly. Never invent a task.";
            user = request.prompt;
    }
    std::string system = std::string(kWho) + " Today is " + today + ".\n\n" + ask +
                         " Write plain text without Markdown emphasis.\n\n" + board_text(tasks, today);
    return messages(std::move(system), std::move(user));
}

// The "3 to 8" in the wording matches the limits subtasks_in enforces, and the form comes from the
// constant declared beside that reader. Change them together, or answers that obey the prompt will
// be refused.
std::vector<ModelMessage> breakdown_prompt(const TaskRecord& task, const std::string& today) {
    std::string system =
        std::string(kWho) + " Today is " + today +
        ".\n\nBreak the task below into 3 to 8 subtasks that follow from its own words (its verbs "
        "and objects, the steps its description names), in the order they should be done. Give "
        "each a short imperative title, a priority and one sentence of description. Answer with "
        "JSON only, no other text, in this form:\n" +
        std::string(kSubtasksForm);
    // task_line cuts the description at 300 characters, so a step named beyond that point does not
    // reach the model.
    return messages(std::move(system), "The task:\n" + task_line(task, today));
}

std::vector<ModelMessage> note_prompt(const NoteAssistRequest& request) {
    // A selection of only white space counts as none, and the instruction then speaks of the whole
    // note.
    const bool selection = !trim(request.selected_text).empty();
    const std::string what = selection ? "the selected part of the note" : "the note";
    std::string ask;
    std::string user;
    // A new action needs its own case here, since without one both the instruction and the user
    // message stay empty.
    switch (request.action) {
        case NoteAssistRequest::Action::summarize:
            ask = "Summarise " + what +
                  " faithfully in a few sentences, keeping its key points and adding nothing.";
            user = "Summarize it.";
            break;
        case NoteAssistRequest::Action::rewrite:
            ask = "Rewrite " + what +
                  " so that it reads clearly, keeping its meaning, its facts and its Markdown "
                  "structure. Answer with the rewritten text only.";
            user = "Rewrite it.";
            break;
        // The empty list is offered explicitly because action_items_in accepts it as a valid
        // answer.
        case NoteAssistRequest::Action::extract_actions:
            ask =
                "List the action items that " + what +
                " itself states: things someone has to do, in its own words. Answer with JSON only, no other "
                "text, in this form (an empty list when there are none):\n" +
                std::string(kActionItemsForm);
            user = "Extract the action items.";
            break;
        case NoteAssistRequest::Action::custom:
            ask = "Do what the user asks with " + what + ", answering from its text.";
            user = request.custom_prompt;
            break;
    }
    // The note goes in whole even when a part is selected, so the model can read the selection in
    // its context; the selection is then repeated under its own heading.
    std::string system = std::string(kWho) + "\n\n" + ask + "\n\nThe note:\n" + request.content;
    if (selection) system += "\n\nThe selected part:\n" + request.selected_text;
    return messages(std::move(system), std::move(user));
}

}  // namespace wexly::assistant
