// The built-in engine's answer to the home screen's recommendation prompt: one JSON object that
// names a real task, chosen by urgency, focus and time of day, within its word limits.
#include <gtest/gtest.h>

#include <set>

#include "assistant/deterministic_assistant.hpp"
#include "assistant/recommendation_prompt.hpp"
#include "assistant/recommendation_reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Runs the built-in engine on prompts written like the home screen's and checks the single JSON
// object it streams back. A test fills a Workspace with tasks, has home_prompt build the prompt
// from a focus, a seed and a clock time, and hands both to answer, which joins and parses the
// streamed text. Due dates count as overdue, due today or still ahead against the workspace's
// fixed date. The last two tests need no engine: they check how the prompt is recognised and how a
// clock time is read.
const std::vector<std::string> focuses = {"productivity",    "deep work",    "quick wins",
                                          "important tasks", "urgent items", "planning ahead"};

class Workspace : public UserContext {
public:
    std::vector<TaskRecord> task_list;
    std::vector<TaskRecord> tasks() const override { return task_list; }
    std::vector<NoteRecord> notes() const override { return {}; }
    std::vector<DocumentRecord> documents() const override { return {}; }
    // Fixed so that the cases do not depend on the real clock. Moving it would change the expected
    // picks: 2026-03-05 is overdue and 2026-03-10 is due today only against this date.
    std::string today() const override { return "2026-03-10"; }
};

TaskRecord task(std::string title, std::string priority, std::string due = "",
                std::string status = "pending") {
    // Filled by position, so the order has to follow the fields of TaskRecord. The id comes from
    // the title, so two tasks with one title would share an id.
    return {"id-" + title, title, "", priority, status, "", due, "To Do"};
}

// The prompt as the home screen writes it, with the parts that steer the answer filled in.
std::string home_prompt(const std::string& focus, int seed, const std::string& time = "2:30:00 PM") {
    // Only focus, seed and time vary. The counts are fixed text and do not follow the workspace
    // (they say two tasks even when it is empty), so a task named in the answer has to come from
    // the context object. The template must stay last, as the prompt is recognised by its ending.
    return "You are a productivity coach. Based on this user's current work context, give ONE specific, "
           "actionable recommendation for what they should focus on RIGHT NOW.\n\n"
           "IMPORTANT: Give a DIFFERENT and UNIQUE recommendation each time. Focus on " +
           focus + ". Be creative and specific. Random seed: " + std::to_string(seed) +
           "\n\nContext:\n- Total tasks: 2\n- High priority tasks: 1\n- Pending tasks: 2\n- Notes created: "
           "0\n"
           "- Upcoming deadlines: None\n- High priority task titles: None\n- Current time: " +
           time +
           "\n- Day: Tuesday\n\nBased on the time of day and their workload, suggest something practical.\n\n"
           "Respond in this exact JSON format only, no markdown:\n" +
           std::string(kRecommendationTemplate);
}

// What the engine streams for the prompt, parsed; fails the test unless it is exactly one object.
nlohmann::json answer(const std::string& prompt, const UserContext& context) {
    DeterministicAssistant engine;
    std::string text;
    // The text comes in pieces, so it is joined in order and parsed only once chat has returned.
    engine.chat({prompt, {}}, context, [&](const StreamEvent& e) {
        EXPECT_EQ(e.kind, StreamEvent::Kind::token) << "no cards, only the object's text";
        text += e.content;
        return true;
    });
    // With exceptions off, malformed text gives a discarded value instead of a throw, and the
    // check below can print the raw text.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << text;
    // Counted before the lookups below, because indexing a missing key inserts a null. An object
    // with only a title would have size 2 after them and pass.
    EXPECT_EQ(parsed.size(), 2u) << text;
    EXPECT_TRUE(parsed["title"].is_string() && parsed["description"].is_string()) << text;
    return parsed;
}

std::string title_of(const nlohmann::json& a) { return a.value("title", ""); }

TEST(HomeRecommendation, ChoosesTheTaskThatFitsTheWorkspaceAndFocus) {
    struct Case {
        const char* name;
        std::vector<TaskRecord> tasks;
        std::vector<std::string> focuses;  // every one of them must lead to the same task
        std::string time;
        std::string expected;  // a word of the expected title
    };
    // In each case that has an open task, the expected one stands second in the list, so an engine
    // that simply took the first would fail. In the overdue case the low-priority invoice task,
    // five days late, must beat an urgent one due in two days under all six focuses.
    const std::vector<Case> cases = {
        {"no tasks: create one", {}, focuses, "9:00:00 AM", "task"},
        {"only completed tasks: create the next",
         {task("File taxes", "urgent", "2026-03-01", "completed")},
         focuses,
         "9:00:00 AM",
         "task"},
        {"overdue beats a later urgent task, whatever the focus",
         {task("Draft launch plan", "urgent", "2026-03-12"), task("Ship invoice batch", "low", "2026-03-05"),
          task("Water plants", "low")},
         focuses,
         "2:30:00 PM",
         "invoice"},
        {"a completed overdue task is never chosen",
         {task("File taxes", "urgent", "2026-03-01", "completed"), task("Plan the offsite", "medium")},
         focuses,
         "2:30:00 PM",
         "offsite"},
        {"quick wins: the small task",
         {task("Design data model", "high"), task("Reply to Sam", "low")},
         {"quick wins"},
         "2:30:00 PM",
         "Sam"},
        {"important tasks: the pressing one",
         {task("Reply to Sam", "low"), task("Design data model", "high")},
         {"important tasks", "deep work"},
         "2:30:00 PM",
         "model"},
        {"urgent items: the one due today",
         {task("Design data model", "high", "2026-03-20"), task("Send the contract", "medium", "2026-03-10")},
         {"urgent items"},
         "2:30:00 PM",
         "contract"},
        {"planning ahead: the one due later",
         {task("Send the contract", "medium", "2026-03-11"),
          task("Prepare the roadmap", "medium", "2026-03-25")},
         {"planning ahead"},
         "2:30:00 PM",
         "roadmap"},
        {"evening: the work under way is wrapped up",
         {task("Review pull request", "medium"), task("Update the changelog", "medium", "", "in_progress")},
         {"productivity"},
         "7:15:00 PM",
         "changelog"},
    };
    for (auto& c : cases) {
        Workspace context;
        context.task_list = c.tasks;
        for (auto& focus : c.focuses) {
            // The seed may change the wording but not the chosen task, so the same word is looked
            // for under each seed. The search is case-sensitive.
            for (int seed : {0, 1, 2, 7, 500, 999}) {
                auto title = title_of(answer(home_prompt(focus, seed, c.time), context));
                EXPECT_NE(title.find(c.expected), std::string::npos)
                    << c.name << " / " << focus << " / seed " << seed << ": " << title;
            }
        }
    }
}

TEST(HomeRecommendation, StaysWithinItsWordLimitsWhateverTheTitle) {
    Workspace context;
    std::string long_title;
    // Forty numbered words, word0 to word39, so that the check on the title can tell which end of
    // it was kept.
    for (int i = 0; i < 40; ++i) long_title += "word" + std::to_string(i) + " ";
    // The first task is overdue and has to win in every round. The other title holds quotes and a
    // line break, which a JSON string can carry only when escaped.
    context.task_list = {task(long_title, "urgent", "2026-02-01", "in_progress"),
                         task("Quote \"this\"\nand a line break", "high", "2026-03-10")};
    for (auto& focus : focuses) {
        // Both clock styles and a text that is no time at all: the limits must hold even when the
        // hour cannot be read. With six focuses and twelve seeds this makes 288 answers.
        for (const char* time : {"8:00:00 AM", "1:00:00 PM", "22:00:00", "not a time"}) {
            for (int seed = 0; seed < 12; ++seed) {
                auto a = answer(home_prompt(focus, seed, time), context);
                EXPECT_LE(word_count(title_of(a)), kMaxRecommendationTitleWords) << title_of(a);
                EXPECT_LE(word_count(a.value("description", "")), kMaxRecommendationDescriptionWords)
                    << a.value("description", "");
                EXPECT_NE(title_of(a).find("word0 word1"), std::string::npos) << "names the overdue task";
            }
        }
    }
}

TEST(HomeRecommendation, VariesBetweenGenerations) {
    Workspace one_task;
    one_task.task_list = {task("Write quarterly report", "high", "2026-03-12")};
    Workspace close_tasks;
    close_tasks.task_list = {task("Write quarterly report", "high"), task("Fix login crash", "high"),
                             task("Book dentist", "high")};
    // With one task, variety can come only from the wording. With three equally pressing tasks and
    // no due dates, the choice of task may vary as well.
    for (const Workspace* context : {&one_task, &close_tasks}) {
        std::set<std::string> answers;
        std::set<std::string> titles;
        for (int seed = 0; seed < 30; ++seed) {
            // The focuses take turns, so 30 seeds give each of the six five goes: seed 6 is back
            // at the first.
            auto a = answer(home_prompt(focuses[seed % focuses.size()], seed), *context);
            answers.insert(a.dump());
            titles.insert(title_of(a));
        }
        // Sets drop repeats, so these are the least numbers of different answers and titles among
        // the 30.
        EXPECT_GE(answers.size(), 6u);
        EXPECT_GE(titles.size(), 3u);
    }
}

TEST(HomeRecommendation, RecognisesOnlyThePromptThatEndsWithTheTemplate) {
    EXPECT_TRUE(is_recommendation_prompt(home_prompt("deep work", 3)));
    // A line break after the template is tolerated, but further text is not, and the template
    // alone is no prompt either.
    EXPECT_TRUE(is_recommendation_prompt(home_prompt("deep work", 3) + "\n"));
    EXPECT_FALSE(is_recommendation_prompt("What is due this week?"));
    EXPECT_FALSE(is_recommendation_prompt(std::string(kRecommendationTemplate)));
    EXPECT_FALSE(is_recommendation_prompt(home_prompt("deep work", 3) + "\nAnd tell me a joke."));
}

TEST(HomeRecommendation, ReadsThePartOfTheDay) {
    // The edges are noon and 18:00: 17:59:59 is still afternoon. 12:30 AM is half past midnight,
    // so its 12 counts as hour 0. An hour of 13 contradicts a PM mark and gives no value, while
    // seconds may be left out.
    const std::vector<std::pair<std::string, std::optional<DayPart>>> cases = {
        {"11:59:59 AM", DayPart::morning},
        {"12:00:00 PM", DayPart::afternoon},
        {"12:30:00 AM", DayPart::morning},
        {"6:00:00 PM", DayPart::evening},
        {"17:59:59", DayPart::afternoon},
        {"18:00:00", DayPart::evening},
        {"07:05", DayPart::morning},
        {"13:00:00 PM", std::nullopt},
        {"25:00:00", std::nullopt},
        {"half past two", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& [text, expected] : cases) EXPECT_EQ(day_part_of(text), expected) << text;
}

}  // namespace
}  // namespace wexly::assistant
