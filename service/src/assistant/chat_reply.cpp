// Chat answers of the deterministic engine: finds what the message asks about in the
// user's tasks, notes and documents and answers in a few sentences with result cards.
#include "assistant/chat_question.hpp"
#include "assistant/chat_selection.hpp"
#include "assistant/reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

constexpr std::size_t max_listed = 10;
constexpr std::size_t max_named = 5;

std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

void add_task_answer(const ChatQuestion& question, const UserContext& context, Reply& reply) {
    auto tasks = select_tasks(question, context);
    const auto today = context.today();
    if (tasks.empty()) {
        reply.text +=
            "You have no " + describe_tasks(question, 0) + ". Nothing on your board matches that.\n\n";
    } else {
        reply.text += "You have " + std::to_string(tasks.size()) + " " +
                      describe_tasks(question, tasks.size()) +
                      (tasks.size() > max_named ? ". The most pressing:" : ":") + "\n\n";
        for (std::size_t i = 0; i < tasks.size() && i < max_named; ++i) {
            auto due = due_label(tasks[i], today);
            reply.text += "- **" + tasks[i].title + "** (" + priority_label(tasks[i].priority) + " priority" +
                          (due.empty() ? "" : ", " + due) + ")\n";
        }
        reply.text += "\n";
    }
    nlohmann::json cards = nlohmann::json::array();
    for (std::size_t i = 0; i < tasks.size() && i < max_listed; ++i)
        cards.push_back(task_card_record(tasks[i]));
    reply.cards.push_back({"task_list", std::move(cards)});
}

void add_note_answer(const ChatQuestion& question, const UserContext& context, Reply& reply) {
    auto notes = select_notes(question, context);
    if (notes.empty()) {
        reply.text += question.topic.empty()
                          ? "You have no notes yet. The Notes screen lets you start one in a click.\n\n"
                          : "None of your notes is" + about_topic(question) + ".\n\n";
    } else {
        reply.text +=
            (question.topic.empty() ? "Here are your notes" : "These notes are" + about_topic(question)) +
            std::string(": ") + plural(notes.size(), "note") + " in all.\n\n";
    }
    nlohmann::json cards = nlohmann::json::array();
    for (std::size_t i = 0; i < notes.size() && i < max_listed; ++i)
        cards.push_back(note_card_record(notes[i]));
    reply.cards.push_back({"note_list", std::move(cards)});
}

void add_knowledge_answer(const ChatQuestion& question, const UserContext& context, Reply& reply) {
    auto documents = select_documents(question, context);
    if (documents.empty()) {
        reply.text += question.topic.empty()
                          ? "Your knowledge base is empty so far.\n\n"
                          : "I found nothing in your knowledge base" + about_topic(question) +
                                ". Adding a document there lets me draw on it next time.\n\n";
    } else {
        bool one = documents.size() == 1;
        reply.text += "From your knowledge base, " + plural(documents.size(), "document") +
                      (question.topic.empty() ? (one ? " is available" : " are available")
                                              : (one ? " covers this" : " cover this")) +
                      ". The closest is **" + documents.front().title + "**.\n\n";
    }
    nlohmann::json cards = nlohmann::json::array();
    for (std::size_t i = 0; i < documents.size() && i < 5; ++i)
        cards.push_back(document_card_record(documents[i]));
    reply.cards.push_back({"knowledge_results", std::move(cards)});
}

void add_breakdown_answer(const ChatQuestion& question, const UserContext& context, Reply& reply) {
    // The task named by the question's words, else the most pressing one.
    ChatQuestion open_only;
    open_only.topic = question.topic;
    auto about = select_tasks(open_only, context);
    auto tasks = about.empty() ? rank_open_tasks(context.tasks()) : about;
    if (tasks.empty()) {
        reply.text += "There is no open task to break down yet. Create one first and ask again.\n\n";
        return;
    }
    reply.text += "Here is a way to break down **" + tasks.front().title + "** into smaller steps.\n\n";
    reply.cards.push_back({"subtask_list", suggest_subtasks(tasks.front())});
}

void add_overview(const UserContext& context, Reply& reply) {
    auto tasks = context.tasks();
    const auto today = context.today();
    std::size_t open = 0, overdue = 0, pressing = 0;
    for (auto& t : tasks) {
        open += is_open(t);
        overdue += is_overdue(t, today);
        pressing += is_open(t) && priority_rank(t.priority) <= 1;
    }
    reply.text += "You have " + plural(open, "open task") + " of " + std::to_string(tasks.size()) + ", " +
                  std::to_string(pressing) + " of them high priority and " + std::to_string(overdue) +
                  " overdue, along with " + plural(context.notes().size(), "note") + " and " +
                  plural(context.documents().size(), "knowledge document") + ". ";
    auto ranked = rank_open_tasks(tasks);
    if (!ranked.empty()) reply.text += "If you pick one thing now, make it **" + ranked.front().title + "**.";
    reply.text += "\n\n";
}

// The home screen asks for a recommendation as a small JSON object; the answer must
// be exactly that object so the screen can parse it.
Reply recommendation(const UserContext& context) {
    auto ranked = rank_open_tasks(context.tasks());
    const auto today = context.today();
    nlohmann::json answer;
    if (ranked.empty()) {
        answer = {{"title", "Plan your next priorities"},
                  {"description",
                   "Your board has no open tasks. Spend ten minutes capturing what is on your "
                   "mind, then pick the one that matters most."}};
    } else {
        // Task titles are short imperatives already; the card allows eight words.
        auto& top = ranked.front();
        auto title_words = word_tokens(top.title);
        std::string title;
        for (std::size_t i = 0; i < title_words.size() && i < 8; ++i) title += title_words[i];
        auto due = due_label(top, today);
        std::string why = priority_label(top.priority) + " priority" + (due.empty() ? "" : " and " + due) +
                          ". Finishing it first clears the way for the " + std::to_string(ranked.size() - 1) +
                          " other open tasks.";
        answer = {{"title", trim(title)}, {"description", why}};
    }
    return {answer.dump(), {}};
}

}  // namespace

Reply chat_reply(const ChatRequest& request, const UserContext& context) {
    const auto m = lower_ascii(request.message);
    if (contains_any(m, {"json format"})) return recommendation(context);

    auto question = read_in_conversation(request);
    Reply reply;
    if (question.overview && !question.tasks && !question.notes && !question.knowledge)
        add_overview(context, reply);
    if (question.breakdown) add_breakdown_answer(question, context, reply);
    if (question.tasks) add_task_answer(question, context, reply);
    if (question.notes) add_note_answer(question, context, reply);
    if (question.knowledge) add_knowledge_answer(question, context, reply);

    if (reply.text.empty() && !question.topic.empty()) {
        // Nothing asked for by kind: look for the words everywhere.
        question.tasks = !select_tasks(question, context).empty();
        question.notes = !select_notes(question, context).empty();
        question.knowledge = !select_documents(question, context).empty();
        if (question.tasks) add_task_answer(question, context, reply);
        if (question.notes) add_note_answer(question, context, reply);
        if (question.knowledge) add_knowledge_answer(question, context, reply);
        if (reply.text.empty())
            reply.text = "Nothing in your tasks, notes or knowledge base is" + about_topic(question) + ".";
    }
    if (reply.text.empty()) {
        reply.text =
            "I am Wexly's built-in assistant. I can list your tasks by priority or due date, find "
            "notes and knowledge documents, break a task down into steps and give you an overview "
            "of your workspace. Try asking \"What is due this week?\" or \"Find notes about planning\".";
    }
    reply.text = trim(reply.text);
    return reply;
}

}  // namespace wexly::assistant
