// Breakdowns come from the task's own words: the steps its description names, framed by the kind of work.
#include "assistant/reply.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace wexly::assistant;

namespace {

// Keeps the order of the subtasks, so comparing the result checks order as well as wording. A
// subtask without a string title makes the json library throw, which fails the test.
std::vector<std::string> titles(const nlohmann::json& subtasks) {
    std::vector<std::string> out;
    for (auto& s : subtasks) out.push_back(s.at("title"));
    return out;
}

// TaskRecord is filled by position, so a change to the order of its fields must be repeated here.
// The tests vary just the title and description.
TaskRecord task(std::string title, std::string description) {
    return TaskRecord{"t", std::move(title), std::move(description), "medium", "pending", "", "", "On Deck"};
}

}  // namespace

TEST(TaskBreakdown, AListInTheDescriptionIsTheBreakdown) {
    // Three list markers and a semicolon give four steps. Markers and closing periods are dropped
    // and first letters raised, so "2) pack the archive" becomes "Pack the archive".
    auto subtasks = suggest_subtasks(
        task("Move to the new office",
             "1. Book the movers.\n2) pack the archive;  label every box\n- Update the address."));
    EXPECT_EQ(titles(subtasks), (std::vector<std::string>{"Book the movers", "Pack the archive",
                                                          "Label every box", "Update the address"}));
    EXPECT_EQ(subtasks[0].at("description"), "Named in the description of \"Move to the new office\".");
}

TEST(TaskBreakdown, FewNamedStepsJoinTheRecipeAfterItsFirstStep) {
    auto subtasks = suggest_subtasks(task("Fix login crash", "Check the session cookie. crash"));
    auto got = titles(subtasks);
    // Stops here when there are too few steps, because the lines below index the list.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "Reproduce login crash") << "the recipe's steps in the task's own words";
    EXPECT_EQ(got[1], "Check the session cookie") << "a one-word sentence is no step";
    EXPECT_NE(subtasks[1].at("description").get<std::string>().find("\"Fix login crash\""),
              std::string::npos);
}

TEST(TaskBreakdown, AListOfActionsInOneSentenceIsSplitIntoSteps) {
    // Commas, "and" and "then" split a sentence when an action follows: "then switch the
    // connection string" gives "Switch the connection string".
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Pick a venue, book the travel and set the agenda.",
         {"Pick a venue", "Book the travel", "Set the agenda"}},
        {"Export the tables, test the scripts, then switch the connection string.",
         {"Export the tables", "Test the scripts", "Switch the connection string"}},
        // A list of things is one step, not several.
        {"Buy paint, brushes and tape. Sand the walls. Paint two coats.",
         {"Buy paint, brushes and tape", "Sand the walls", "Paint two coats"}},
    };
    for (auto& [description, steps] : cases)
        EXPECT_EQ(titles(suggest_subtasks(task("Redo the hallway", description))), steps) << description;
}

TEST(TaskBreakdown, StaysBetweenThreeAndEightDistinctSteps) {
    std::string long_list;
    for (int i = 1; i <= 12; ++i) long_list += "Step number " + std::to_string(i) + ". ";
    // The empty text names no step, the twelve sentences exceed the limit, and the last text comes
    // down to one step once case is ignored, so it too must be filled up to three.
    for (const auto& description :
         {std::string(), long_list, std::string("Same step. same step. SAME STEP.")}) {
        auto got = titles(suggest_subtasks(task("Water the plants", description)));
        EXPECT_GE(got.size(), 3u) << description;
        EXPECT_LE(got.size(), 8u) << description;
        std::set<std::string> distinct(got.begin(), got.end());
        EXPECT_EQ(distinct.size(), got.size()) << description;
    }
}
