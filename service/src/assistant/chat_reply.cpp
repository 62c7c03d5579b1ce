// Chat answers of the deterministic engine: finds what the message asks about in the
// user's tasks, notes and documents and answers in a few sentences with result cards.
#include <algorithm>
#include <map>

#include "assistant/reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

constexpr std::size_t max_listed = 10;

// Words that say what kind of record is asked for rather than what it is about.
const std::vector<std::string> intent_words = {
    "task",      "tasks",    "todo",      "todos",     "board",    "note",       "notes",     "document",
    "documents", "docs",     "knowledge", "base",      "priority", "priorities", "high",      "low",
    "medium",    "urgent",   "important", "due",       "today",    "overdue",    "pending",   "completed",
    "done",      "finished", "progress",  "open",      "deadline", "deadlines",  "break",     "down",
    "breakdown", "subtasks", "summary",   "summarize", "overview", "search",     "look",      "need",
    "work",      "working",  "first",     "next",      "focus",    "wiki",       "reference", "references",
    "written",   "write",    "wrote",     "saved",     "anything", "everything", "stuff",     "things",
    "thing",     "hello",    "help",      "week",      "doing",    "status",     "related",   "called"};

std::vector<std::string> topic_words(const std::string& message) {
    auto words = keywords(message);
    std::erase_if(words, [](const std::string& w) {
        return std::find(intent_words.begin(), intent_words.end(), w) != intent_words.end();
    });
    return words;
}

int hits(const std::string& haystack, const std::vector<std::string>& words) {
    auto lower = lower_ascii(haystack);
    int n = 0;
    for (auto& w : words) {
        if (lower.find(w) != std::string::npos) ++n;
    }
    return n;
}

// Keeps the records that mention a topic word, best first; keeps all when none does,
// so "show my tasks" lists everything.
template <typename Record, typename Text>
std::vector<Record> by_topic(std::vector<Record> records, const std::vector<std::string>& topic, Text text,
                             bool* narrowed) {
    *narrowed = false;
    if (topic.empty()) return records;
    std::vector<std::pair<int, Record>> scored;
    for (auto& r : records) {
        if (int h = hits(text(r), topic); h > 0) scored.emplace_back(h, r);
    }
    if (scored.empty()) return records;
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<Record> out;
    for (auto& [score, r] : scored) out.push_back(std::move(r));
    *narrowed = true;
    return out;
}

std::string task_text(const TaskRecord& t) {
    return t.title + " " + t.description + " " + t.category + " " + t.column_name;
}
std::string note_text(const NoteRecord& n) { return n.title + " " + n.content + " " + n.collection_name; }
std::string document_text(const DocumentRecord& d) {
    std::string text = d.title + " " + d.content + " " + d.category;
    for (auto& tag : d.tags) text += " " + tag;
    return text;
}

std::string plural(std::size_t n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::vector<TaskRecord> filter_tasks(const std::string& m, const UserContext& context) {
    auto tasks = context.tasks();
    const auto today = context.today();
    std::erase_if(tasks, [&](const TaskRecord& t) {
        if (contains_any(m, {"completed", "finished", "done"})) return t.status != "completed";
        if (contains_any(m, {"in progress", "in-progress", "started"})) return t.status != "in_progress";
        if (contains_any(m, {"pending", "not started"})) return t.status != "pending";
        return !is_open(t);
    });
    std::erase_if(tasks, [&](const TaskRecord& t) {
        if (m.find("overdue") != std::string::npos) return !is_overdue(t, today);
        if (m.find("today") != std::string::npos)
            return t.due_date.substr(0, 10) != today && !is_overdue(t, today);
        if (contains_any(m, {"deadline", "due"})) return t.due_date.empty();
        return false;
    });
    std::erase_if(tasks, [&](const TaskRecord& t) {
        if (m.find("urgent") != std::string::npos) return t.priority != "urgent";
        if (contains_any(m, {"high priority", "high-priority", "important"}))
            return priority_rank(t.priority) > 1;
        if (contains_any(m, {"low priority", "low-priority"})) return t.priority != "low";
        if (contains_any(m, {"medium priority", "medium-priority"})) return t.priority != "medium";
        return false;
    });
    std::stable_sort(tasks.begin(), tasks.end(), task_precedes);
    return tasks;
}

void add_task_answer(const std::string& m, const std::vector<std::string>& topic, const UserContext& context,
                     Reply& reply) {
    bool narrowed = false;
    auto tasks = by_topic(filter_tasks(m, context), topic, task_text, &narrowed);
    const auto today = context.today();
    if (tasks.empty()) {
        reply.text +=
            "I could not find any tasks that fit. Your board may be clear for this, "
            "or you can add a task from the Tasks screen.\n\n";
    } else {
        bool one = tasks.size() == 1;
        reply.text += "Here " + std::string(one ? "is " : "are ") + plural(tasks.size(), "task") + " that " +
                      (narrowed ? (one ? "matches what you asked about" : "match what you asked about")
                                : (one ? "fits" : "fit")) +
                      (one ? ":\n\n" : ". The most pressing:\n\n");
        for (std::size_t i = 0; i < tasks.size() && i < 3; ++i) {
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

void add_note_answer(const std::vector<std::string>& topic, const UserContext& context, Reply& reply) {
    bool narrowed = false;
    auto notes = by_topic(context.notes(), topic, note_text, &narrowed);
    if (notes.empty()) {
        reply.text += "You have no notes yet. The Notes screen lets you start one in a click.\n\n";
    } else {
        reply.text += (narrowed ? "These notes mention what you asked about" : "Here are your latest notes") +
                      std::string(": ") + plural(notes.size(), "note") + " in all.\n\n";
    }
    nlohmann::json cards = nlohmann::json::array();
    for (std::size_t i = 0; i < notes.size() && i < max_listed; ++i)
        cards.push_back(note_card_record(notes[i]));
    reply.cards.push_back({"note_list", std::move(cards)});
}

void add_knowledge_answer(const std::vector<std::string>& topic, const UserContext& context, Reply& reply) {
    bool narrowed = false;
    auto documents = by_topic(context.documents(), topic, document_text, &narrowed);
    if (!topic.empty() && !narrowed) documents.clear();
    if (documents.empty()) {
        reply.text +=
            "I found nothing in your knowledge base about that. Adding a document there "
            "lets me draw on it next time.\n\n";
    } else {
        bool one = documents.size() == 1;
        reply.text +=
            "From your knowledge base, " + plural(documents.size(), "document") +
            (narrowed ? (one ? " covers this" : " cover this") : (one ? " is available" : " are available")) +
            ". The closest is **" + documents.front().title + "**.\n\n";
    }
    nlohmann::json cards = nlohmann::json::array();
    for (std::size_t i = 0; i < documents.size() && i < 5; ++i)
        cards.push_back(document_card_record(documents[i]));
    reply.cards.push_back({"knowledge_results", std::move(cards)});
}

void add_breakdown_answer(const std::vector<std::string>& topic, const UserContext& context, Reply& reply) {
    bool narrowed = false;
    auto tasks = by_topic(rank_open_tasks(context.tasks()), topic, task_text, &narrowed);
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

    const auto topic = topic_words(request.message);
    Reply reply;
    const auto words = keywords(m);
    // Whole words by their start, so "onboarding" does not ask about the board.
    auto mentions = [&](std::initializer_list<std::string_view> stems) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return std::any_of(stems.begin(), stems.end(),
                               [&](std::string_view s) { return w.starts_with(s); });
        });
    };
    bool breakdown =
        contains_any(m, {"break down", "break it down"}) || mentions({"breakdown", "subtask", "split"});
    bool knowledge = mentions({"knowledge", "document", "docs", "wiki", "reference"});
    bool notes = mentions({"note"});
    bool tasks = !breakdown &&
                 (contains_any(m, {"to do", "to-do", "work on"}) ||
                  mentions({"task", "todo", "board", "deadline", "due", "overdue", "urgent", "priorit"}));
    bool overview =
        contains_any(m, {"how am i doing"}) || mentions({"summary", "summari", "overview", "status"});

    if (overview && !tasks && !notes && !knowledge) add_overview(context, reply);
    if (breakdown) add_breakdown_answer(topic, context, reply);
    if (tasks) add_task_answer(m, topic, context, reply);
    if (notes) add_note_answer(topic, context, reply);
    if (knowledge) add_knowledge_answer(topic, context, reply);

    if (reply.text.empty() && !topic.empty()) {
        // Nothing asked for by kind: look for the topic everywhere.
        bool narrowed_tasks = false, narrowed_notes = false;
        by_topic(context.tasks(), topic, task_text, &narrowed_tasks);
        by_topic(context.notes(), topic, note_text, &narrowed_notes);
        if (narrowed_tasks) add_task_answer(m, topic, context, reply);
        if (narrowed_notes) add_note_answer(topic, context, reply);
    }
    if (reply.text.empty()) {
        reply.text =
            "I am Wexly's built-in assistant. I can list your tasks by priority or due date, find "
            "notes and knowledge documents, break a task down into steps and give you an overview "
            "of your workspace. Try asking \"What are my urgent tasks?\" or \"Find notes about planning\".";
    }
    reply.text = trim(reply.text);
    return reply;
}

}  // namespace wexly::assistant
