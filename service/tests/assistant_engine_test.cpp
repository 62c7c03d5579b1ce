// The built-in assistant's answers, checked against a small in-memory workspace.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "assistant/calendar_days.hpp"
#include "assistant/deterministic_assistant.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Asks a DeterministicAssistant directly, with no server or database, and checks the events it
// streams back. The records come from plain vectors and the date is pinned to 2026-03-10, so
// overdue and due-soon expectations hold on whatever day the tests run. Small wrappers call the
// engine's entry points for chat, task help and note help, and pass it a sink that gathers tokens
// into one text and keeps the cards apart. The tests then compare card ids in order, or look for
// phrases in the text. Changing a sample record shifts the expected ids and counts of several
// tests at once.
class FixedContext : public UserContext {
public:
    // The lists are public so that a test can fill or extend them before asking. The overrides
    // below return copies, so nothing the engine does to its records comes back here.
    std::vector<TaskRecord> task_list;
    std::vector<NoteRecord> note_list;
    std::vector<DocumentRecord> document_list;
    std::vector<TaskRecord> tasks() const override { return task_list; }
    std::vector<NoteRecord> notes() const override { return note_list; }
    std::vector<DocumentRecord> documents() const override { return document_list; }
    // Expected ids depend on this date: t2, due 2026-03-08, is overdue, while t3, due 2026-03-12,
    // is still two days off.
    std::string today() const override { return "2026-03-10"; }
};

FixedContext sample_workspace() {
    FixedContext c;
    // The records overlap on purpose-built edges. t4 is urgent and past its date but completed, so
    // it must stay out of both the urgent and the overdue answers; t5 is urgent with no date, so
    // it shows where undated tasks sort. An empty due date stands for none.
    c.task_list = {
        {"t1", "Water the plants", "", "low", "pending", "Home", "", "On Deck"},
        {"t2", "Write quarterly report", "Numbers for Q1", "urgent", "in_progress", "Work", "2026-03-08",
         "In Progress"},
        {"t3", "Fix login crash", "", "high", "pending", "Work", "2026-03-12", "On Deck"},
        {"t4", "File taxes", "", "urgent", "completed", "Finance", "2026-03-01", "Done"},
        {"t5", "Book dentist", "", "urgent", "pending", "Health", "", "On Deck"},
    };
    c.note_list = {
        {"n1", "Budget ideas", "Cut the streaming subscriptions.", "Finance"},
        {"n2", "Team retro", "What went well: shipping on time.", ""},
    };
    // The word "onboarding" occurs in d1's tags and nowhere in its title or content, so a search
    // that finds d1 by it has looked at the tags.
    c.document_list = {
        {"d1",
         "Style guide",
         "Use sentence case for headings.",
         "markdown",
         "Design",
         {"writing", "onboarding"}},
        {"d2", "API reference", "Every call needs a key.", "code", "Engineering", {"api"}},
    };
    return c;
}

// What one run streamed: the token contents joined without separators, the ui events whole, and
// the number of tokens. Events of other kinds are passed over.
struct Collected {
    std::string text;
    std::vector<StreamEvent> cards;
    std::size_t tokens = 0;
};

// Run is any callable that takes a sink. The sink writes to a local through a reference, so the
// run must have finished streaming by the time it returns.
template <typename Run>
Collected collect(Run run) {
    Collected out;
    run([&](const StreamEvent& e) {
        if (e.kind == StreamEvent::Kind::token) {
            out.text += e.content;
            ++out.tokens;
        } else if (e.kind == StreamEvent::Kind::ui) {
            out.cards.push_back(e);
        }
        // Returning true asks the engine to go on; the test StopsWhenTheListenerIsGone covers the
        // other reply.
        return true;
    });
    return out;
}

// One engine serves the tests here. What it should know of earlier turns is handed over in the
// request's history, as ask_after does.
DeterministicAssistant engine;

// Asks with an empty history, so the message has to be understood on its own.
Collected ask(const std::string& message, const UserContext& context) {
    return collect([&](const EventSink& sink) { engine.chat({message, {}}, context, sink); });
}

// Keeps the order of the records, since the tests check sorting as well as selection. A record
// without an id gives an empty string, which then fails the comparison instead of throwing.
std::vector<std::string> ids_of(const nlohmann::json& records) {
    std::vector<std::string> ids;
    for (auto& r : records) ids.push_back(r.value("id", ""));
    return ids;
}

// One card of the records, in order; no card at all when nothing matches.
void expect_cards(const Collected& answer, const std::string& component,
                  const std::vector<std::string>& ids) {
    if (ids.empty()) {
        EXPECT_TRUE(answer.cards.empty()) << "no empty card";
        return;
    }
    // The lines below index the first card, so a wrong count has to stop here. ASSERT leaves only
    // this helper, and the caller's loop goes on to its next case.
    ASSERT_EQ(answer.cards.size(), 1u);
    EXPECT_EQ(answer.cards[0].component, component);
    EXPECT_EQ(ids_of(answer.cards[0].data), ids);
}

TEST(AssistantChat, ListsMatchingRecordsAsCards) {
    auto context = sample_workspace();
    struct Case {
        std::string message;
        std::string component;
        std::vector<std::string> ids;
    };
    // Only t2 counts as overdue: its 2026-03-08 lies before today, t3 is due later, t4 from
    // 2026-03-01 is completed, and t1 and t5 have no date. The last case matches nothing and
    // expects text without a card.
    const std::vector<Case> cases = {
        // open urgent tasks only, the dated one first; the completed urgent task is left out
        {"What are my urgent tasks?", "task_list", {"t2", "t5"}},
        {"Which tasks are overdue?", "task_list", {"t2"}},
        {"show my completed tasks", "task_list", {"t4"}},
        {"tasks about the login crash", "task_list", {"t3"}},
        {"find notes about budget", "note_list", {"n1"}},
        {"search the knowledge base for onboarding", "knowledge_results", {"d1"}},
        {"search the knowledge base for penguins", "knowledge_results", {}},
    };
    for (auto& c : cases) {
        // The checks inside expect_cards sit on the same lines for each case, so the trace is what
        // tells which question failed.
        SCOPED_TRACE(c.message);
        auto answer = ask(c.message, context);
        EXPECT_FALSE(answer.text.empty());
        EXPECT_GT(answer.tokens, 3u) << "answers stream word by word";
        expect_cards(answer, c.component, c.ids);
    }
}

// The sample workspace with work due today and next week, and a note about the launch.
FixedContext dated_workspace() {
    auto c = sample_workspace();
    // t6 falls on today and t7 eight days on. A seven-day window from 2026-03-10 ends on
    // 2026-03-16, so it holds t6 and t3 but not t7, which belongs to "next week".
    c.task_list.push_back(
        {"t6", "Prepare launch slides", "", "medium", "pending", "Work", "2026-03-10", "On Deck"});
    c.task_list.push_back({"t7", "Launch checklist", "", "low", "pending", "Work", "2026-03-18", "On Deck"});
    c.note_list.push_back({"n3", "Launch plan", "Dates and owners for the launch.", "Work"});
    return c;
}

// Builds the history oldest first, each question followed by the same empty-handed reply. A
// follow-up can therefore be resolved only from the user's earlier questions, not from anything an
// answer listed.
Collected ask_after(const std::vector<std::string>& earlier, const std::string& message,
                    const UserContext& context) {
    ChatRequest request{message, {}};
    for (auto& question : earlier) {
        request.history.push_back({"user", question});
        request.history.push_back({"assistant", "Here you are."});
    }
    return collect([&](const EventSink& sink) { engine.chat(request, context, sink); });
}

TEST(AssistantChat, SelectsTheRecordsTheQuestionIsAbout) {
    auto context = dated_workspace();  // today is 2026-03-10
    struct Case {
        std::vector<std::string> earlier;
        std::string message;
        std::string component;
        std::vector<std::string> ids;
        std::string said;  // part of the answer text
    };
    // "High priority" takes in urgent tasks too, and they come first: t2 and t5 are urgent, t3 is
    // high. "Urgent tasks about the launch" finds none because t6 is medium and t7 low. A
    // follow-up can narrow the earlier question, as when this week's t3 and t6 shrink to t3, or
    // keep its topic and switch the kind of record. In the last case the answer is t2 and t5,
    // neither of which is due this week, so the new priority replaces the earlier narrowing.
    const std::vector<Case> cases = {
        {{}, "What is due this week?", "task_list", {"t3", "t6"}, "2 tasks due in the next 7 days"},
        {{}, "What is due today?", "task_list", {"t6"}, "1 task due today"},
        {{}, "anything due tomorrow?", "task_list", {}, "You have no tasks due tomorrow"},
        {{}, "tasks due next week", "task_list", {"t7"}, ""},
        {{}, "high priority tasks", "task_list", {"t2", "t5", "t3"}, "high-priority tasks"},
        {{}, "tasks in progress", "task_list", {"t2"}, ""},
        {{}, "tasks about the launch", "task_list", {"t6", "t7"}, "about \"launch\""},
        {{}, "urgent tasks about the launch", "task_list", {}, "You have no urgent tasks about \"launch\""},
        {{}, "show my notes about the launch", "note_list", {"n3"}, ""},
        {{}, "notes about penguins", "note_list", {}, "None of your notes is about \"penguins\""},
        {{}, "find the onboarding document", "knowledge_results", {"d1"}, "Style guide"},
        // follow-ups read against the earlier questions of the conversation
        {{"What is due this week?"}, "which of those are high priority?", "task_list", {"t3"}, ""},
        {{"tasks about the launch"}, "which of them are due today?", "task_list", {"t6"}, ""},
        {{"show my notes about the launch"}, "and the tasks?", "task_list", {"t6", "t7"}, ""},
        {{"What are my urgent tasks?"}, "and the overdue ones?", "task_list", {"t2"}, ""},
        {{"What is due this week?", "which of those are high priority?"},
         "what about the urgent ones?",
         "task_list",
         {"t2", "t5"},
         ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto answer = ask_after(c.earlier, c.message, context);
        EXPECT_GT(answer.tokens, 3u) << "answers stream word by word";
        expect_cards(answer, c.component, c.ids);
        // An empty said is found at position 0, so cases that leave it empty pass this check and
        // rest on their cards alone.
        EXPECT_NE(answer.text.find(c.said), std::string::npos) << answer.text;
    }
}

TEST(AssistantChat, DueWindowsCrossMonthAndYearEnds) {
    // Six days is the step from the first to the last day of a week-long window that counts its
    // first day. 2026-02-26 plus 6 passes the 28th and lands on 2026-03-04, while 2024 is a leap
    // year and still has a 29th. Text that is no date must come back unchanged instead of
    // throwing.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"2026-02-26", 6, "2026-03-04"}, {"2024-02-28", 1, "2024-02-29"}, {"2026-12-30", 6, "2027-01-05"},
        {"2026-03-10", 0, "2026-03-10"}, {"not a date", 3, "not a date"},
    };
    for (auto& [from, days, to] : cases) EXPECT_EQ(add_days(from, days), to) << from << " + " << days;
}

// 2026-12-16 is a Wednesday by UTC; the user's clock may already or still be on the next or previous day.
TEST(AssistantChat, TheUsersDateFollowsTheWeekdayTheirClockShows) {
    // The date moves by one day at most, to the neighbour whose weekday matches. From Wednesday
    // the 16th, Thursday gives the 17th and Tuesday the 15th. Saturday is three days away, which
    // no clock difference explains, so the UTC date stands, as it does for an empty or unknown
    // weekday. 2026-12-31 is a Thursday, so Friday carries it into the next year.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"2026-12-16", "Wednesday", "2026-12-16"}, {"2026-12-16", "Thursday", "2026-12-17"},
        {"2026-12-16", "Tuesday", "2026-12-15"},   {"2026-12-31", "Friday", "2027-01-01"},
        {"2026-12-16", "", "2026-12-16"},          {"2026-12-16", "Saturday", "2026-12-16"},
        {"2026-12-16", "someday", "2026-12-16"},
    };
    for (auto& [utc, weekday, local] : cases)
        EXPECT_EQ(local_date(utc, weekday), local) << utc << " " << weekday;
}

TEST(AssistantChat, AGreetingAfterAQuestionIsNoFollowUp) {
    // With an urgent-tasks question in the history, reading the greeting as a follow-up would
    // bring up the task card again.
    auto answer = ask_after({"What are my urgent tasks?"}, "hello there", sample_workspace());
    EXPECT_TRUE(answer.cards.empty());
    // This question names no kind of record, so the answer has to say that tasks, notes and
    // knowledge base were all without a match.
    auto nowhere = ask("anything on penguins?", sample_workspace());
    EXPECT_TRUE(nowhere.cards.empty());
    EXPECT_NE(nowhere.text.find("Nothing in your tasks, notes or knowledge base is about \"penguins\""),
              std::string::npos)
        << nowhere.text;
}

TEST(AssistantChat, TaskCardsCarryTheFieldsTheCardShows) {
    auto answer = ask("What are my urgent tasks?", sample_workspace());
    ASSERT_EQ(answer.cards.size(), 1u);
    // The checked at() throws when the card has no rows, which fails the test, whereas indexing
    // past the end of a const array would be undefined.
    auto first = answer.cards[0].data.at(0);
    EXPECT_EQ(first["title"], "Write quarterly report");
    EXPECT_EQ(first["priority"], "urgent");
    EXPECT_EQ(first["due_date"], "2026-03-08");
    EXPECT_EQ(first["column_name"], "In Progress");
    EXPECT_EQ(first["description"], "Numbers for Q1");
    // Row 1 is t5, the urgent task without a date. A present but empty or null key would fail here
    // too.
    EXPECT_FALSE(answer.cards[0].data.at(1).contains("due_date")) << "absent, not null, when there is none";
}

TEST(AssistantChat, RecommendationPromptGetsParseableJson) {
    const std::string prompt =
        "You are a productivity coach.\n\nRespond in this exact JSON format only, no markdown:\n"
        "{\"title\": \"Short action title (max 8 words)\", \"description\": \"Brief explanation\"}";
    // The empty context matters as much as the full one: with nothing to recommend, the answer
    // must still be an object of the same shape.
    for (const auto& context : {sample_workspace(), FixedContext{}}) {
        auto answer = ask(prompt, context);
        // parse throws on anything that is not one JSON value, so a greeting or a Markdown fence
        // around the object fails the test.
        auto parsed = nlohmann::json::parse(answer.text);
        ASSERT_TRUE(parsed["title"].is_string());
        ASSERT_TRUE(parsed["description"].is_string());
        // Eight words is the limit that the prompt itself states for the title.
        EXPECT_LE(word_count(parsed["title"].get<std::string>()), 8u);
        EXPECT_TRUE(answer.cards.empty());
    }
    // Only t2 has "quarterly" in its title. It is urgent and overdue, which puts it ahead of t5,
    // urgent but undated.
    EXPECT_NE(ask(prompt, sample_workspace()).text.find("quarterly"), std::string::npos)
        << "the most pressing open task is recommended";
}

TEST(AssistantChat, UnrelatedMessageStillGetsAnAnswer) {
    auto answer = ask("hello there", sample_workspace());
    EXPECT_FALSE(answer.text.empty());
    EXPECT_TRUE(answer.cards.empty());
}

TEST(AssistantChat, StopsWhenTheListenerIsGone) {
    int events = 0;
    // The sink refuses from the first event on, so a count of exactly one shows that the engine
    // looks at the reply to that event and sends neither another token nor the card.
    engine.chat({"What are my urgent tasks?", {}}, sample_workspace(), [&](const StreamEvent&) {
        ++events;
        return false;
    });
    EXPECT_EQ(events, 1);
}

Collected assist(TaskAssistRequest request, const UserContext& context) {
    return collect([&](const EventSink& sink) { engine.assist_tasks(request, context, sink); });
}

TEST(AssistantTasks, BreakdownSuggestsSubtasksForTheChosenTask) {
    auto context = sample_workspace();
    // Index 1 is t2, an urgent writing task; both facts decide the first step checked below.
    auto answer = assist({TaskAssistRequest::Action::breakdown, context.task_list[1], ""}, context);
    ASSERT_EQ(answer.cards.size(), 1u);
    EXPECT_EQ(answer.cards[0].component, "subtask_list");
    auto& subtasks = answer.cards[0].data;
    // Fatal, because the checks further down index the first subtask.
    ASSERT_GE(subtasks.size(), 3u);
    for (auto& s : subtasks) {
        EXPECT_FALSE(s["title"].get<std::string>().empty());
        // Subtasks use three levels only. Even those of an urgent task are high at most, so
        // "urgent" would fail here.
        EXPECT_TRUE(s["priority"] == "high" || s["priority"] == "medium" || s["priority"] == "low");
    }
    // The title's own verb gives way to the step's: "Write quarterly report" loses "Write" and
    // becomes "Outline quarterly report".
    EXPECT_EQ(subtasks[0]["title"], "Outline quarterly report") << "a writing task gets writing steps";
    EXPECT_EQ(subtasks[0]["priority"], "high") << "an urgent task opens with high-priority steps";
    EXPECT_NE(answer.text.find("Write quarterly report"), std::string::npos);
}

TEST(AssistantTasks, BreakdownStepsFitTheKindOfWork) {
    struct Case {
        std::string title;
        std::string first_step;
    };
    // The kind of work is read from the title's words, inflected ones included, so "Drafting"
    // counts as writing. A leading verb that names the kind is dropped: "Fix login crash" becomes
    // "Reproduce login crash". Where no kind is recognised, the whole title follows the general
    // step with its first letter lowered. Matching parts of words would wrongly sort the last two
    // cases.
    const std::vector<Case> cases = {
        {"Drafting the launch blog post", "Outline the launch blog post"},
        {"Fix login crash", "Reproduce login crash"},
        {"Prepare board meeting", "Set the goal and agenda for board meeting"},
        {"New logo", "Collect the requirements for new logo"},
        {"Water the plants", "Decide what it takes to water the plants"},        // "plants" is no plan
        {"Update prefix table", "Decide what it takes to update prefix table"},  // "prefix" is not a fix
    };
    for (auto& c : cases) {
        TaskRecord task{"t", c.title, "", "medium", "pending", "", "", "On Deck"};
        // The context is empty, so the steps can come only from the task in the request.
        auto answer = assist({TaskAssistRequest::Action::breakdown, task, ""}, FixedContext{});
        ASSERT_EQ(answer.cards.size(), 1u);
        EXPECT_EQ(answer.cards[0].data[0]["title"], c.first_step) << c.title;
    }
}

TEST(AssistantTasks, BreakdownWithoutTaskPicksTheMostPressingOrExplains) {
    // No task is named, so the engine has to choose. It should land on t2, the same task that
    // heads the prioritized list.
    auto picked = assist({TaskAssistRequest::Action::breakdown, std::nullopt, ""}, sample_workspace());
    ASSERT_EQ(picked.cards.size(), 1u);
    EXPECT_NE(picked.text.find("Write quarterly report"), std::string::npos);

    // With no tasks at all there is nothing to split, and the user gets an explanation without a
    // card.
    auto empty = assist({TaskAssistRequest::Action::breakdown, std::nullopt, ""}, FixedContext{});
    EXPECT_TRUE(empty.cards.empty());
    EXPECT_FALSE(empty.text.empty());
}

TEST(AssistantTasks, PrioritizeOrdersOpenTasksByPriorityThenDueDate) {
    auto answer = assist({TaskAssistRequest::Action::prioritize, std::nullopt, ""}, sample_workspace());
    // Looking for the number together with the title checks the numbering, and comparing positions
    // checks the order in the text.
    auto at = [&](const std::string& s) { return answer.text.find(s); };
    // Priority decides first and the date only within a priority: t5 is undated yet comes before
    // t3, because urgent outranks high.
    EXPECT_LT(at("1. Write quarterly report"), at("2. Book dentist"));
    EXPECT_LT(at("2. Book dentist"), at("3. Fix login crash"));
    EXPECT_LT(at("3. Fix login crash"), at("4. Water the plants"));
    EXPECT_EQ(at("File taxes"), std::string::npos) << "completed tasks need no priority";
}

TEST(AssistantTasks, QuestionsGetPlainTextAboutTheBoard) {
    auto answer = assist({TaskAssistRequest::Action::chat, std::nullopt, "What should I work on first?"},
                         sample_workspace());
    EXPECT_NE(answer.text.find("Write quarterly report"), std::string::npos) << answer.text;
    EXPECT_EQ(answer.text.find("**"), std::string::npos) << "the task panel does not render Markdown";
}

TEST(AssistantTasks, SummarizeCountsTheBoard) {
    // The counts follow from the sample: t1, t3 and t5 are pending, t2 is in progress and t4 is
    // completed, and one of five is 20%.
    auto answer = assist({TaskAssistRequest::Action::summarize, std::nullopt, ""}, sample_workspace());
    EXPECT_NE(answer.text.find("5 tasks: 3 pending, 1 in progress and 1 completed (20% done)"),
              std::string::npos)
        << answer.text;
    // t2, t3 and t5 are the open tasks at high or urgent. Overdue is t2 alone, since the completed
    // t4 does not count.
    EXPECT_NE(answer.text.find("3 open tasks are high priority or urgent and 1 is overdue."),
              std::string::npos)
        << answer.text;
}

// The workspace is empty, so the answer can draw only on the request. The note's title travels
// inside the content, as a leading "Title: " line.
Collected assist_note(NoteAssistRequest request) {
    return collect([&](const EventSink& sink) { engine.assist_note(request, FixedContext{}, sink); });
}

TEST(AssistantNotes, ExtractsOpenActionItemsWithStatedPriorities) {
    auto answer = assist_note({NoteAssistRequest::Action::extract_actions,
                               "Title: Launch\n\n- [ ] Send the invoice\n- [x] Pick a date\n"
                               "We need to book the venue today. The weather looked fine.\n"
                               "!! Call the caterer. TODO: tidy the wiki when possible",
                               "", ""});
    ASSERT_EQ(answer.cards.size(), 1u);
    EXPECT_EQ(answer.cards[0].component, "action_items");
    // The whole array is compared, so order counts, and so does the absence of a priority key
    // where the note states none.
    EXPECT_EQ(answer.cards[0].data, nlohmann::json::parse(R"([
        {"text": "Send the invoice"},
        {"text": "We need to book the venue today."},
        {"text": "!! Call the caterer.", "priority": "high"},
        {"text": "Tidy the wiki when possible", "priority": "low"}])"));
    EXPECT_NE(answer.text.find("4 action items in \"Launch\""), std::string::npos);
}

TEST(AssistantNotes, NoActionItemsGivesAnEmptyList) {
    auto answer =
        assist_note({NoteAssistRequest::Action::extract_actions, "Title: Poem\n\nRoses are red.", "", ""});
    // Unlike a chat search without matches, this action sends its card even when the list is
    // empty.
    ASSERT_EQ(answer.cards.size(), 1u);
    EXPECT_TRUE(answer.cards[0].data.empty());
}

TEST(AssistantNotes, RewriteTidiesProseAndKeepsStructure) {
    struct Case {
        std::string content;
        std::string selection;
        std::string expected;
    };
    // In prose and list items, runs of spaces shrink, fillers such as "just" and "really" go, and
    // the first letter is capitalized. Only prose gets a closing period; the list item and the
    // heading do not. Text inside a code fence keeps its spacing. When there is a selection, it
    // alone is rewritten and the rest of the note does not appear.
    const std::vector<Case> cases = {
        {"Title: T\n\nthis is   just a test\n\n- really first item\n```\nkeep   this  code\n```", "",
         "This is a test.\n\n- First item\n```\nkeep   this  code\n```"},
        {"Title: T\n\nlots of text here", "i think so", "I think so."},
        {"Title: T\n\n## plan for monday", "", "## Plan for monday"},
    };
    for (auto& c : cases) {
        auto answer = assist_note({NoteAssistRequest::Action::rewrite, c.content, c.selection, ""});
        // Compared in full, so the answer must be the rewritten text itself, without an
        // introduction or the title line.
        EXPECT_EQ(answer.text, c.expected);
    }
}

TEST(AssistantNotes, SummaryAndCustomPromptsWorkFromTheNote) {
    const std::string note =
        "Title: Trip\n\nWe fly on Friday. The hotel is booked. Pack light.\n\n- passports\n- chargers";
    auto summary = assist_note({NoteAssistRequest::Action::summarize, note, "", ""});
    EXPECT_NE(summary.text.find("We fly on Friday. The hotel is booked."), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("- passports"), std::string::npos);

    auto custom = assist_note({NoteAssistRequest::Action::custom, note, "", "please summarize this"});
    // A free instruction that asks for a summary must give word for word what the summarize action
    // gives.
    EXPECT_EQ(custom.text, summary.text);
    // An instruction that matches no known action still gets a reply.
    auto other = assist_note({NoteAssistRequest::Action::custom, note, "", "what do you think?"});
    EXPECT_NE(other.text.find("words"), std::string::npos);
}

TEST(AssistantNotes, SummaryKeepsTheKeySentencesNotTheFirstOnes) {
    // "Launch" and "budget" recur through the note, while the remarks about weather, coffee, cake
    // and lunch share no subject. A summary that simply took the opening sentences would start
    // with the weather and miss the last one.
    const std::string note =
        "Title: Launch review\n\nThe weather was nice. We reviewed the launch plan and the launch budget. "
        "Coffee ran out at ten. The launch date moves to May because the launch budget is short. Someone "
        "brought cake. Lunch was late. The budget owner is Maria.";
    auto summary = assist_note({NoteAssistRequest::Action::summarize, note, "", ""}).text;
    // The text up to the first line break. If there is none, find gives npos and substr returns
    // the whole summary.
    auto summary_part = summary.substr(0, summary.find("\n"));
    // The two sentences stand side by side here although the note has the coffee remark between
    // them: the chosen ones keep the note's order and the gap closes.
    EXPECT_NE(
        summary_part.find("We reviewed the launch plan and the launch budget. The launch date moves to May"),
        std::string::npos)
        << summary;
    EXPECT_NE(summary_part.find("The budget owner is Maria."), std::string::npos) << summary;
    // Searches the whole summary, not just its first line, so filler may not turn up further down
    // either.
    for (auto filler : {"cake", "Coffee", "Lunch"})
        EXPECT_EQ(summary.find(filler), std::string::npos) << filler << " in " << summary;
}

TEST(TextTools, TokensRejoinAndPrefixesKeepCharactersWhole) {
    // The double space, line break, tab and trailing space are the point of the sample: a splitter
    // that dropped or merged white space could not give back the same bytes.
    const std::string text = "Grüße  aus\nKöln —\tbis bald ";
    std::string joined;
    for (auto& t : word_tokens(text)) joined += t;
    EXPECT_EQ(joined, text);

    struct Case {
        std::string text;
        std::size_t chars;
        std::string expected;
    };
    // Lengths count characters, not bytes. Two characters of "äöü" are four bytes and must not end
    // inside a letter, and the emoji counts as one although it takes four bytes. A count past the
    // end gives the whole text.
    for (auto& c : std::vector<Case>{{"abc", 2, "ab"}, {"äöü", 2, "äö"}, {"a😀b", 2, "a😀"}, {"ab", 5, "ab"}}) {
        EXPECT_EQ(utf8_prefix(c.text, c.chars), c.expected);
    }
}

}  // namespace
}  // namespace wexly::assistant
