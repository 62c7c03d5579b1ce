// Chat answers of the deterministic engine: the records the retrieval found, told in a few
// sentences and shown as result cards; when nothing matches, the text says so and no card is sent.
#include "assistant/question_wording.hpp"
#include "assistant/reply.hpp"
#include "assistant/retrieval.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// The limit handed to retrieve for the records of an answer. It must stay above 0, because
// add_knowledge_answer takes the first record whenever the total is not 0.
constexpr std::size_t max_listed = 10;
// How many tasks the text spells out; the card gets all the records it is given.
constexpr std::size_t max_named = 5;

// Adds a plain "s" for any count but 1, so 0 gives "0 notes" and 1 gives "1 note". Words with
// another plural don't fit here.
std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Turns the records into one card holding a JSON array, in the order given. Without records it
// adds nothing, so no empty card is sent.
template <typename Record, typename ToCard>
void add_cards(Reply& reply, const char* component, const std::vector<Record>& records, ToCard to_card) {
    if (records.empty()) return;
    nlohmann::json cards = nlohmann::json::array();
    for (auto& r : records) cards.push_back(to_card(r));
    reply.cards.push_back({component, std::move(cards)});
}

// The sentence counts found.total, while the list and the card use found.records, which may hold
// fewer. With 12 matches and 10 records, the text says 12, names the first 5 and the card shows
// 10.
void add_task_answer(const ChatQuestion& question, const Matches<TaskRecord>& found, const std::string& today,
                     Reply& reply) {
    const auto& tasks = found.records;
    if (found.total == 0) {
        reply.text +=
            "You have no " + describe_tasks(question, 0) + ". Nothing on your board matches that.\n\n";
        return;
    }
    reply.text += "You have " + std::to_string(found.total) + " " + describe_tasks(question, found.total) +
                  (found.total > max_named ? ". The most pressing:" : ":") + "\n\n";
    for (std::size_t i = 0; i < tasks.size() && i < max_named; ++i) {
        // An empty label means there is nothing to say about the due date, and the comma goes with
        // it: "(High priority)" rather than "(High priority, )".
        auto due = due_label(tasks[i], today);
        reply.text += "- **" + tasks[i].title + "** (" + priority_label(tasks[i].priority) + " priority" +
                      (due.empty() ? "" : ", " + due) + ")\n";
    }
    reply.text += "\n";
    add_cards(reply, "task_list", tasks, task_card_record);
}

void add_note_answer(const ChatQuestion& question, const Matches<NoteRecord>& found, Reply& reply) {
    // Empty without a named collection, so the same sentences below serve both cases.
    const std::string where =
        question.collection.empty() ? "" : " in your " + question.collection + " collection";
    if (found.total == 0) {
        reply.text += question.topic.empty()
                          ? "You have no notes" + where + " yet.\n\n"
                          : "None of your notes" + where + " is" + about_topic(question) + ".\n\n";
        return;
    }
    reply.text += (question.topic.empty() ? "Here are your notes" + where
                                          : "These notes" + where + " are" + about_topic(question)) +
                  std::string(": ") + plural(found.total, "note") + " in all.\n\n";
    add_cards(reply, "note_list", found.records, note_card_record);
}

void add_knowledge_answer(const ChatQuestion& question, const Matches<DocumentRecord>& found, Reply& reply) {
    const auto& documents = found.records;
    if (found.total == 0) {
        reply.text += question.topic.empty()
                          ? "Your knowledge base is empty so far.\n\n"
                          : "I found nothing in your knowledge base" + about_topic(question) +
                                ". Adding a document there lets me draw on it next time.\n\n";
        return;
    }
    // Picks the verb to go with plural(): "1 document covers this", but "3 documents cover this".
    bool one = found.total == 1;
    reply.text += "From your knowledge base, " + plural(found.total, "document") +
                  (question.topic.empty() ? (one ? " is available" : " are available")
                                          : (one ? " covers this" : " cover this")) +
                  ". The closest is **" + documents.front().title + "**.\n\n";
    // Copies at most the first 5 records for the card, while the sentence still gives the full
    // total. The type of std::min is spelled out because 5 and size() differ in type and would not
    // deduce to one.
    std::vector<DocumentRecord> shown(documents.begin(),
                                      documents.begin() + std::min<std::ptrdiff_t>(5, documents.size()));
    add_cards(reply, "knowledge_results", shown, document_card_record);
}

// Works on the first record alone, so the order of found.records decides which task is broken
// down.
void add_breakdown_answer(const Matches<TaskRecord>& found, Reply& reply) {
    if (found.records.empty()) {
        reply.text += "There is no open task to break down yet. Create one first and ask again.\n\n";
        return;
    }
    const auto& task = found.records.front();
    reply.text += "Here is a way to break down **" + task.title + "** into smaller steps.\n\n";
    reply.cards.push_back({"subtask_list", suggest_subtasks(task)});
}

void add_overview(const UserContext& context, Reply& reply) {
    const auto today = context.today();
    // Asks with a limit of 0 because just the total is needed, not the records.
    auto count = [&](const ChatQuestion& q) { return context.find_tasks(task_query(q, today, 0)).total; };
    ChatQuestion open, overdue, pressing;
    // Goes to find_tasks without task_query and any filter, so its total is the figure after "of".
    // The other task counts are built from a ChatQuestion and today's date.
    TaskQuery every;
    every.limit = 0;
    const auto total = context.find_tasks(every).total;
    const auto open_count = count(open);
    overdue.due = DueWindow::overdue;
    pressing.priority = PriorityFilter::high_or_urgent;
    const auto notes = context.find_notes({{}, "", 0}).total;
    const auto documents = context.find_documents({{}, 0}).total;
    reply.text += "You have " + plural(open_count, "open task") + " of " + std::to_string(total) + ", " +
                  std::to_string(count(pressing)) + " of them high priority and " +
                  std::to_string(count(overdue)) + " overdue, along with " + plural(notes, "note") + " and " +
                  plural(documents, "knowledge document") + ". ";
    // A query of its own, since the counts above asked for no records. If it finds none, the
    // advice is left out and the counts stand alone.
    auto top = context.find_tasks(task_query(open, today, 1));
    if (!top.records.empty())
        reply.text += "If you pick one thing now, make it **" + top.records.front().title + "**.";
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
        // The pieces are joined with nothing in between, so this relies on word_tokens keeping the
        // spacing within them. trim() below removes what is left at the ends.
        for (std::size_t i = 0; i < title_words.size() && i < 8; ++i) title += title_words[i];
        auto due = due_label(top, today);
        std::string why = priority_label(top.priority) + " priority" + (due.empty() ? "" : " and " + due) +
                          ". Finishing it first clears the way for the " + std::to_string(ranked.size() - 1) +
                          " other open tasks.";
        answer = {{"title", trim(title)}, {"description", why}};
    }
    // The JSON text is the whole reply, without cards. chat_reply returns it at once, so no other
    // sentence can get in and break the parsing.
    return {answer.dump(), {}};
}

}  // namespace

// Each part appends its own paragraph and cards, so a question that names several kinds gets them
// in one reply: tasks, then notes, then knowledge.
Reply chat_reply(const ChatRequest& request, const UserContext& context) {
    const auto m = lower_ascii(request.message);
    // Checked before the retrieval, because this request needs the ranking of open tasks and not a
    // reading of the message.
    if (contains_any(m, {"json format"})) return recommendation(context);

    auto found = retrieve(request, context, max_listed);
    const auto& question = found.question;
    Reply reply;
    // The general overview gives way to a named kind: "summary of my notes" is answered with the
    // notes alone.
    if (question.overview && !question.tasks && !question.notes && !question.knowledge)
        add_overview(context, reply);
    if (question.breakdown && !question.tasks) add_breakdown_answer(found.tasks, reply);
    if (question.tasks) add_task_answer(question, found.tasks, context.today(), reply);
    if (question.notes) add_note_answer(question, found.notes, reply);
    if (question.knowledge) add_knowledge_answer(question, found.documents, reply);

    // The parts above write text even when they find nothing, so an empty text here means that
    // none of them ran.
    if (reply.text.empty() && !question.topic.empty())
        reply.text = "Nothing in your tasks, notes or knowledge base is" + about_topic(question) + ".";
    // Reached with neither a kind nor a topic, as for a plain "hello", which is_intent_word keeps
    // out of the topic.
    if (reply.text.empty()) {
        reply.text =
            "I am Wexly's built-in assistant. I can list your tasks by priority or due date, find "
            "notes and knowledge documents, break a task down into steps and give you an overview "
            "of your workspace. Try asking \"What is due this week?\" or \"Find notes about planning\".";
    }
    // Each part ends in a blank line to set it off from the next; the last one is cut here.
    reply.text = trim(reply.text);
    return reply;
}

}  // namespace wexly::assistant
