// Task board answers of the deterministic engine: breakdowns, a priority order and a
// board summary, all computed from the user's actual tasks.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "assistant/reply.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

struct Step {
    const char* title;
    const char* description;
};

struct Recipe {
    std::vector<std::string_view> cues;
    std::vector<Step> steps;
};

// Step recipes by the kind of work a title suggests; the last one fits anything.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> all = {
        {{"writ", "draft", "report", "document", "article", "blog", "proposal", "spec"},
         {{"Outline the main points", "List the sections and the one message each must carry."},
          {"Collect sources and figures", "Gather the data, links and quotes the text relies on."},
          {"Write the first draft", "Get every section down without polishing."},
          {"Revise for clarity", "Cut repetition and check that each section makes its point."},
          {"Get a review and finalise", "Ask one reader for feedback, apply it and publish."}}},
        {{"fix", "bug", "error", "crash", "issue", "broken"},
         {{"Reproduce the problem", "Find the smallest set of steps that shows it every time."},
          {"Find the cause", "Narrow it down with logs or a debugger until the faulty part is clear."},
          {"Write a failing test", "Capture the problem in a test before changing anything."},
          {"Make the fix", "Change the code until the new test and the old ones pass."},
          {"Verify and release", "Check the fix where the problem was reported and ship it."}}},
        {{"meeting", "present", "talk", "demo", "workshop"},
         {{"Set the goal and agenda", "Decide what the session must achieve and in which order."},
          {"Prepare the material", "Build the slides, demo or documents the agenda needs."},
          {"Rehearse once", "Run through it end to end and time it."},
          {"Send the invitation and pre-read", "Share the agenda and material with the attendees."},
          {"Follow up", "Send notes and next steps right after the session."}}},
        {{"design", "mockup", "wireframe", "layout", "logo"},
         {{"Collect requirements", "Write down who it is for and what it must let them do."},
          {"Sketch options", "Draw two or three rough directions quickly."},
          {"Build the chosen design", "Turn the best direction into a detailed design."},
          {"Test with users", "Show it to a few people and note where they hesitate."},
          {"Hand off", "Prepare the assets and notes the builders need."}}},
        {{},
         {{"Clarify the outcome", "Write one sentence that says what done looks like."},
          {"List what is needed", "Note the people, information and tools the work depends on."},
          {"Do the first concrete step", "Start with the part that unblocks the rest."},
          {"Finish the main work", "Complete the remaining steps in order."},
          {"Check and close", "Review the result against the outcome and mark the task done."}}},
    };
    return all;
}

// Subtasks inherit urgency from their parent: the opening steps carry its weight.
std::string step_priority(const std::string& parent, std::size_t index) {
    int rank = priority_rank(parent);
    if (rank <= 1) return index < 2 ? "high" : "medium";
    if (rank == 2) return index == 0 ? "high" : index < 4 ? "medium" : "low";
    return index == 0 ? "medium" : "low";
}

Reply breakdown(const TaskAssistRequest& request, const UserContext& context) {
    std::optional<TaskRecord> task = request.task;
    Reply reply;
    if (!task) {
        auto ranked = rank_open_tasks(context.tasks());
        if (ranked.empty()) {
            reply.text = "There is no open task to break down yet. Create a task first, then ask again.";
            return reply;
        }
        task = ranked.front();
        reply.text = "No task was selected, so I picked your most pressing one. ";
    }
    auto subtasks = suggest_subtasks(*task);
    reply.text += "Here is \"" + task->title + "\" broken down into " + std::to_string(subtasks.size()) +
                  " steps. Add the ones you want to your board.";
    reply.cards.push_back({"subtask_list", std::move(subtasks)});
    return reply;
}

Reply prioritize(const UserContext& context) {
    const auto today = context.today();
    auto ranked = rank_open_tasks(context.tasks());
    if (ranked.empty())
        return {"You have no open tasks, so there is nothing to prioritise. Enjoy the clear board.", {}};
    std::string text = "Suggested order for your " + std::to_string(ranked.size()) + " open tasks:\n";
    for (std::size_t i = 0; i < ranked.size() && i < 5; ++i) {
        auto due = due_label(ranked[i], today);
        text += "\n" + std::to_string(i + 1) + ". " + ranked[i].title + " - " +
                priority_label(ranked[i].priority) + " priority" + (due.empty() ? "" : ", " + due);
    }
    if (ranked.size() > 5)
        text += "\n\n" + std::to_string(ranked.size() - 5) + " more can wait until these are done.";
    text +=
        "\n\nUrgent and high priority work comes first; within the same priority, the earliest deadline "
        "wins.";
    return {text, {}};
}

Reply summarize(const UserContext& context) {
    const auto today = context.today();
    auto tasks = context.tasks();
    if (tasks.empty()) return {"Your board is empty. Add a few tasks and I will summarise them for you.", {}};
    std::map<std::string, int> by_status;
    int overdue = 0;
    int pressing = 0;
    for (auto& t : tasks) {
        ++by_status[t.status];
        overdue += is_overdue(t, today);
        pressing += is_open(t) && priority_rank(t.priority) <= 1;
    }
    int done = by_status["completed"];
    int rate = static_cast<int>(done * 100 / static_cast<int>(tasks.size()));
    std::string text = "Your board holds " + std::to_string(tasks.size()) +
                       " tasks: " + std::to_string(by_status["pending"]) + " pending, " +
                       std::to_string(by_status["in_progress"]) + " in progress and " + std::to_string(done) +
                       " completed (" + std::to_string(rate) + "% done).";
    text += "\n\n" + std::to_string(pressing) + (pressing == 1 ? " open task is" : " open tasks are") +
            " high priority or urgent";
    text += overdue > 0 ? " and " + std::to_string(overdue) + (overdue == 1 ? " is" : " are") + " overdue."
                        : ", and nothing is overdue.";
    auto ranked = rank_open_tasks(tasks);
    if (!ranked.empty()) text += "\n\nNext up: " + ranked.front().title + ".";
    return {text, {}};
}

}  // namespace

namespace {

constexpr std::size_t kMostSteps = 8;
constexpr std::size_t kStepChars = 80;

// One step as the task's text words it: list markers, numbering and a closing stop dropped.
std::string as_step(std::string_view text) {
    std::string step = trim(text);
    while (!step.empty() && (step[0] == '-' || step[0] == '*' || step[0] == '+')) step = trim(step.substr(1));
    std::size_t digits = 0;
    while (digits < step.size() && std::isdigit(static_cast<unsigned char>(step[digits]))) ++digits;
    if (digits > 0 && digits < step.size() && (step[digits] == '.' || step[digits] == ')'))
        step = trim(step.substr(digits + 1));
    while (!step.empty() &&
           (step.back() == '.' || step.back() == ';' || step.back() == ',' || step.back() == ':'))
        step.pop_back();
    return capitalize_first(utf8_prefix(step, kStepChars));
}

// The distinct steps a description spells out: its list items, sentences and semicolon clauses.
std::vector<std::string> steps_named_in(std::string_view description) {
    std::vector<std::string> steps;
    std::set<std::string> seen;
    for (auto& sentence : sentences(description)) {
        std::size_t from = 0;
        while (from <= sentence.size()) {
            std::size_t to = std::min(sentence.find(';', from), sentence.size());
            auto step = as_step(std::string_view(sentence).substr(from, to - from));
            if (word_count(step) >= 2 && seen.insert(lower_ascii(step)).second) steps.push_back(step);
            from = to + 1;
        }
    }
    return steps;
}

struct Suggestion {
    std::string title;
    std::string description;
};

}  // namespace

nlohmann::json suggest_subtasks(const TaskRecord& task) {
    const std::string quoted = "\"" + task.title + "\"";
    std::vector<Suggestion> steps;
    auto named = steps_named_in(task.description);
    if (named.size() >= 3) {
        // The task already spells out its steps: those are the breakdown.
        for (auto& step : named) steps.push_back({step, "Named in the description of " + quoted + "."});
    } else {
        // A cue matches the start of a word, so "writing" finds "writ" but "prefix" misses "fix".
        const auto words = keywords(task.title + " " + task.category);
        auto mentions = [&](const Recipe& recipe) {
            for (auto& word : words) {
                for (auto cue : recipe.cues) {
                    if (word.starts_with(cue)) return true;
                }
            }
            return false;
        };
        const Recipe* chosen = &recipes().back();
        for (auto& recipe : recipes()) {
            if (mentions(recipe)) {
                chosen = &recipe;
                break;
            }
        }
        // The recipe frames the work; the steps the description names go right after the first.
        std::set<std::string> seen;
        auto add = [&](std::string title, std::string description) {
            if (seen.insert(lower_ascii(title)).second)
                steps.push_back({std::move(title), std::move(description)});
        };
        add(chosen->steps[0].title, std::string("For ") + quoted + ": " + chosen->steps[0].description);
        for (auto& step : named) add(step, "Named in the description of " + quoted + ".");
        for (std::size_t i = 1; i < chosen->steps.size(); ++i)
            add(chosen->steps[i].title, chosen->steps[i].description);
    }
    if (steps.size() > kMostSteps) steps.resize(kMostSteps);
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out.push_back({{"title", steps[i].title},
                       {"priority", step_priority(task.priority, i)},
                       {"description", steps[i].description}});
    }
    return out;
}

Reply task_reply(const TaskAssistRequest& request, const UserContext& context) {
    switch (request.action) {
        case TaskAssistRequest::Action::breakdown:
            return breakdown(request, context);
        case TaskAssistRequest::Action::prioritize:
            return prioritize(context);
        case TaskAssistRequest::Action::summarize:
            return summarize(context);
        case TaskAssistRequest::Action::chat:
            break;
    }
    // The task panel shows plain text, so the chat answer loses its Markdown emphasis.
    auto reply = chat_reply(ChatRequest{request.prompt, {}}, context);
    for (auto at = reply.text.find("**"); at != std::string::npos; at = reply.text.find("**", at)) {
        reply.text.erase(at, 2);
    }
    return reply;
}

}  // namespace wexly::assistant
