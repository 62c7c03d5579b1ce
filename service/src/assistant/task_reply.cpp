// Task board answers of the deterministic engine: breakdowns, a priority order and a
// board summary, all computed from the user's actual tasks.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "assistant/reply.hpp"
#include "assistant/search_terms.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// One step pattern of a recipe. worded() fills the marks in the title, where "{task_lower}" also
// stands for the task's title with its first letter lowered; the description is copied out as it
// stands, so a mark placed there would reach the user unfilled.
struct Step {
    const char* title;  // "{object}" stands for what the task is about, "{task}" for its title
    const char* description;
};

// A recipe applies when one of its cues fits a keyword of the task's title or category. Cues must
// be lower case, because keywords() lower-cases the words they are compared with.
struct Recipe {
    std::vector<std::string_view> cues;
    std::vector<Step> steps;
};

// Step recipes by the kind of work a title suggests; the last one fits anything.
const std::vector<Recipe>& recipes() {
    // Order matters: suggest_subtasks() takes the first recipe that fits, so "Write a report on
    // the crash" gets the writing steps although "crash" is a cue of the next recipe. The entry
    // without cues can fit no word and is reached through back(), so it must stay last. Each
    // recipe needs at least one step, since steps[0] is read without a check.
    static const std::vector<Recipe> all = {
        {{"writ", "draft", "report", "document", "article", "blog", "proposal", "spec", "rewrit", "guide"},
         {{"Outline {object}", "List the sections and the one message each must carry."},
          {"Collect the sources and figures for {object}",
           "Gather the data, links and quotes the text relies on."},
          {"Write the first draft of {object}", "Get every section down without polishing."},
          {"Revise {object} for clarity", "Cut repetition and check that each section makes its point."},
          {"Get {object} reviewed and finalise it", "Ask one reader for feedback, apply it and publish."}}},
        {{"fix", "bug", "error", "crash", "issue", "broken", "debug"},
         {{"Reproduce {object}", "Find the smallest set of steps that shows it every time."},
          {"Find the cause of {object}",
           "Narrow it down with logs or a debugger until the faulty part is clear."},
          {"Write a failing test for {object}", "Capture the problem in a test before changing anything."},
          {"Fix {object}", "Change the code until the new test and the old ones pass."},
          {"Verify the fix and release it", "Check the fix where the problem was reported and ship it."}}},
        {{"meeting", "present", "talk", "demo", "workshop", "prepar"},
         {{"Set the goal and agenda for {object}", "Decide what it must achieve and in which order."},
          {"Prepare the material for {object}", "Build the slides, demo or documents the agenda needs."},
          {"Rehearse {object} once", "Run through it end to end and time it."},
          {"Share {object} with the people involved", "Send the agenda and material ahead of time."},
          {"Follow up on {object}", "Send notes and next steps right after."}}},
        {{"design", "mockup", "wireframe", "layout", "logo", "redesign"},
         {{"Collect the requirements for {object}", "Write down who it is for and what it must let them do."},
          {"Sketch options for {object}", "Draw two or three rough directions quickly."},
          {"Build the chosen design of {object}", "Turn the best direction into a detailed design."},
          {"Test {object} with users", "Show it to a few people and note where they hesitate."},
          {"Hand off {object}", "Prepare the assets and notes the builders need."}}},
        {{"plan", "organis", "organiz", "arrang", "schedul"},
         {{"Set the goal and budget for {object}", "Decide what it must achieve, by when and for how much."},
          {"List the options for {object}", "Collect two or three choices for each open decision."},
          {"Decide and book what {object} needs", "Choose, confirm and note every booking."},
          {"Share the plan for {object}", "Tell everyone involved what happens when."},
          {"Check {object} a few days before", "Confirm the bookings and settle what is still open."}}},
        {{"migrat", "upgrad", "deploy", "install", "setup", "set up", "integrat"},
         {{"Take stock before {task_lower}", "List what is there now and what must keep working."},
          {"Back up what {object} touches", "Make sure you can return to the current state."},
          {"Try {object} in a test setting", "Run it where a mistake costs nothing and note every problem."},
          {"Carry out {object}", "Do it for real, following the steps that worked in the test."},
          {"Verify the result of {object}", "Check that everything works as before, and better."}}},
        {{"pay", "renew", "book", "call", "buy", "order", "send", "file", "submit", "appli", "regist"},
         {{"Find out what you need to {task_lower}",
           "Look up the form, the documents, the price and the deadline."},
          {"Gather the details to {task_lower}", "Collect the numbers, documents and accounts in one place."},
          {"{task}", "Do it in one sitting once everything is at hand."},
          {"Keep the confirmation for {object}",
           "Save the receipt or reference number where you will find it."}}},
        {{},
         {{"Decide what it takes to {task_lower}",
           "Write one sentence that says what the finished result looks like."},
          {"List what you need to {task_lower}",
           "Note the people, information and tools the work depends on."},
          {"Take the first concrete step to {task_lower}", "Begin with the part that unblocks the rest."},
          {"Do the main work to {task_lower}", "Complete the remaining steps in order."},
          {"Check the result and close the task",
           "Review it against what done means and mark the task done."}}},
    };
    return all;
}

// Subtasks inherit urgency from their parent: the opening steps carry its weight.
std::string step_priority(const std::string& parent, std::size_t index) {
    // A lower rank is more pressing. For rank 2, eight steps come out as one high, three medium
    // and four low; for rank 0 or 1 as two high and six medium.
    int rank = priority_rank(parent);
    if (rank <= 1) return index < 2 ? "high" : "medium";
    if (rank == 2) return index == 0 ? "high" : index < 4 ? "medium" : "low";
    return index == 0 ? "medium" : "low";
}

// Answers with a short text plus a "subtask_list" card that holds the steps. Without a selected
// task it falls back to the front of the ranked open tasks, and says so in the text.
Reply breakdown(const TaskAssistRequest& request, const UserContext& context) {
    // A copy, so that the fallback below can fill it in while the request stays as it is.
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
    // From here on the task is set, either by the request or by the fallback. The text is appended
    // with += because it may already hold the note about the automatic pick.
    auto subtasks = suggest_subtasks(*task);
    reply.text += "Here is \"" + task->title + "\" broken down into " + std::to_string(subtasks.size()) +
                  " steps. Add the ones you want to your board.";
    // The move comes last because the text above still needs the number of subtasks.
    reply.cards.push_back({"subtask_list", std::move(subtasks)});
    return reply;
}

// Why a task stands where it does: its priority, its deadline and whether it is under way.
std::string reasons(const TaskRecord& task, const std::string& today) {
    // Builds a phrase such as "<label> priority, <due label>, already in progress"; the due part
    // is left out when due_label() has nothing to say.
    std::string text = priority_label(task.priority) + " priority";
    if (auto due = due_label(task, today); !due.empty()) text += ", " + due;
    if (task.status == "in_progress") text += ", already in progress";
    return text;
}

// Ranks the open tasks, refines the ties, then lists at most ten with the reason for each place.
// The closing paragraph puts the sorting rule into words, so a change to the order must be made
// there too.
Reply prioritize(const UserContext& context) {
    constexpr std::size_t listed = 10;
    const auto today = context.today();
    auto ranked = rank_open_tasks(context.tasks());
    // Among equals, work already under way goes first: finishing it frees attention soonest.
    std::stable_sort(ranked.begin(), ranked.end(), [](const TaskRecord& a, const TaskRecord& b) {
        // Two tasks are equal in rank when neither precedes the other; just then does the status
        // decide. Testing both directions keeps the ranking's own order on top, and the stable
        // sort leaves the remaining ties as rank_open_tasks() returned them.
        if (task_precedes(a, b) || task_precedes(b, a)) return task_precedes(a, b);
        return a.status == "in_progress" && b.status != "in_progress";
    });
    if (ranked.empty())
        return {"You have no open tasks, so there is nothing to prioritise. Enjoy the clear board.", {}};
    std::string text = "Suggested order for your " + std::to_string(ranked.size()) + " open tasks:\n";
    // With 12 open tasks, ten lines are written and the sentence below reports that 2 more can
    // wait. With ten or fewer, that sentence is dropped.
    for (std::size_t i = 0; i < ranked.size() && i < listed; ++i)
        text += "\n" + std::to_string(i + 1) + ". " + ranked[i].title + " - " + reasons(ranked[i], today);
    if (ranked.size() > listed)
        text += "\n\n" + std::to_string(ranked.size() - listed) + " more can wait until these are done.";
    text +=
        "\n\nWhy this order: urgent and high priority work comes first; within the same priority the "
        "earliest "
        "deadline wins, so overdue work leads, and work already in progress goes before work not yet "
        "started.";
    return {text, {}};
}

// Counts the whole board in one pass, completed tasks included, then names the task that ranks
// first among the open ones.
Reply summarize(const UserContext& context) {
    const auto today = context.today();
    auto tasks = context.tasks();
    // Returning here also keeps the percentage below from dividing by zero.
    if (tasks.empty()) return {"Your board is empty. Add a few tasks and I will summarise them for you.", {}};
    std::map<std::string, int> by_status;
    int overdue = 0;
    int pressing = 0;
    for (auto& t : tasks) {
        ++by_status[t.status];
        overdue += is_overdue(t, today);
        // The bool adds 0 or 1. Completed work must not count as pressing, hence the is_open()
        // test beside the rank.
        pressing += is_open(t) && priority_rank(t.priority) <= 1;
    }
    // Indexing the map yields 0 for a status that no task has, so a board without completed tasks
    // needs no special case here or in the text below.
    int done = by_status["completed"];
    // Integer division rounds down: 2 of 3 tasks done gives 200 / 3, shown as 66%. The figure
    // reaches 100 just when every task is completed.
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
    // When no open task is left, the summary ends without a suggestion.
    if (!ranked.empty()) text += "\n\nNext up: " + ranked.front().title + ".";
    return {text, {}};
}

}  // namespace

namespace {

// Upper bound on a breakdown, applied after the steps are collected, so the earliest ones are
// kept.
constexpr std::size_t kMostSteps = 8;
// Counted in UTF-8 characters rather than bytes, because utf8_prefix() does the cutting.
constexpr std::size_t kStepChars = 80;

// One step as the task's text words it: list markers, numbering and a closing stop dropped.
std::string as_step(std::string_view text) {
    std::string step = trim(text);
    while (!step.empty() && (step[0] == '-' || step[0] == '*' || step[0] == '+')) step = trim(step.substr(1));
    // A leading number is dropped when "." or ")" follows it: "2) Call Bob" becomes "Call Bob",
    // while "3 invoices to pay" keeps its number.
    std::size_t digits = 0;
    while (digits < step.size() && std::isdigit(static_cast<unsigned char>(step[digits]))) ++digits;
    if (digits > 0 && digits < step.size() && (step[digits] == '.' || step[digits] == ')'))
        step = trim(step.substr(digits + 1));
    while (!step.empty() &&
           (step.back() == '.' || step.back() == ';' || step.back() == ',' || step.back() == ':'))
        step.pop_back();
    // The cut comes after the clean-up, so markers and numbering do not use up the length
    // allowance. It may fall inside a word, but not inside a character.
    return capitalize_first(utf8_prefix(step, kStepChars));
}

// Words that start a phrase rather than an action, so a comma before them does not begin a step.
bool starts_a_phrase(const std::string& clause) {
    static const std::vector<std::string> openers = {"the", "a",   "an",    "of", "for",  "with",
                                                     "to",  "in",  "on",    "at", "from", "by",
                                                     "as",  "its", "their", "our"};
    // For a clause of a single word find() gives npos, and substr() then takes the whole clause.
    // Lower-casing lets a capitalised "The" match the list.
    auto first = lower_ascii(trim(clause.substr(0, clause.find(' '))));
    return std::find(openers.begin(), openers.end(), first) != openers.end();
}

// "Pick a venue, book the travel and set the agenda": the clauses of a list of actions, when every
// clause reads as one (two words or more, not opening with an article or preposition).
std::vector<std::string> action_clauses(const std::string& sentence) {
    std::vector<std::string> clauses;
    std::string rest = sentence;
    // The joints are tried in this order so that the longer ones go first. If ", " were split
    // before ", and ", the next clause would begin with "and ".
    for (std::string_view joint : {", and ", ", then ", " and then ", ", ", " and "}) {
        std::vector<std::string> next;
        // The first round starts from the whole sentence, later rounds from the pieces of the
        // round before. In the example above, ", " gives "Pick a venue" and "book the travel and
        // set the agenda", and " and " then splits the second into two, three clauses in all.
        for (auto& piece : clauses.empty() ? std::vector<std::string>{rest} : clauses) {
            std::size_t from = 0;
            for (auto at = piece.find(joint); at != std::string::npos; at = piece.find(joint, from)) {
                next.push_back(piece.substr(from, at - from));
                from = at + joint.size();
            }
            // The text after the last joint, or the whole piece when the joint does not occur in
            // it.
            next.push_back(piece.substr(from));
        }
        clauses = std::move(next);
    }
    // The split is accepted as a whole or not at all. "Buy milk, eggs and bread" falls into "Buy
    // milk", "eggs" and "bread"; the last two are single words, so the sentence stays one step.
    bool all_actions =
        clauses.size() > 1 && std::all_of(clauses.begin(), clauses.end(), [](const std::string& c) {
            return word_count(c) >= 2 && !starts_a_phrase(c);
        });
    return all_actions ? clauses : std::vector<std::string>{sentence};
}

// The distinct steps a description spells out: its list items, sentences, semicolon clauses and
// lists of actions.
std::vector<std::string> steps_named_in(std::string_view description) {
    std::vector<std::string> steps;
    std::set<std::string> seen;
    for (auto& sentence : sentences(description)) {
        std::size_t from = 0;
        // The <= lets a sentence that ends in ";" go round once more with an empty part, which the
        // word count below drops. Without a further ";" the part runs to the end, and from = to +
        // 1 then ends the loop.
        while (from <= sentence.size()) {
            std::size_t to = std::min(sentence.find(';', from), sentence.size());
            for (auto& clause : action_clauses(as_step(std::string_view(sentence).substr(from, to - from)))) {
                // Cleaned a second time because a clause cut from the middle of a sentence still
                // needs its capital: "book the travel" becomes "Book the travel".
                auto step = as_step(clause);
                // One-word remains are dropped, among them what is left of a list number that
                // sentences() cut off on its own: "1." cleans down to an empty string. Repeats are
                // found without regard to ASCII case, and the first wording is kept.
                if (word_count(step) >= 2 && seen.insert(lower_ascii(step)).second) steps.push_back(step);
            }
            from = to + 1;
        }
    }
    return steps;
}

// Verbs that open task titles, by their stems ("Drafting" opens like "Draft"); what follows one is
// what the task is about.
bool opens_with_verb(const std::string& first_word) {
    // Built once, on first use. The list and the title's word go through the same stem_word(), so
    // the two sides stay comparable even if the stemming rules change.
    static const std::vector<std::string> stems = [] {
        std::vector<std::string> out;
        for (auto verb :
             {"fix",       "write",    "prepare",  "plan",     "review",    "update",   "migrate", "pay",
              "renew",     "book",     "call",     "file",     "organise",  "organize", "send",    "buy",
              "create",    "build",    "design",   "draft",    "finish",    "clean",    "set",     "make",
              "test",      "deploy",   "check",    "research", "read",      "learn",    "submit",  "order",
              "schedule",  "arrange",  "install",  "upgrade",  "integrate", "redesign", "rewrite", "refactor",
              "implement", "add",      "remove",   "improve",  "collect",   "present",  "hire",    "contact",
              "email",     "finalise", "finalize", "publish",  "launch",    "run",      "apply",   "register",
              "cancel",    "move",     "repair",   "replace",  "get",       "water",    "debug"})
            out.push_back(stem_word(verb));
        return out;
    }();
    return std::find(stems.begin(), stems.end(), stem_word(fold_text(first_word))) != stems.end();
}

// A cue names a word by its start and an ordinary English ending, so "plan" finds "planning" but not
// "plants", and "fix" finds "fixing" but not "prefix".
bool cue_fits(std::string_view word, std::string_view cue) {
    // The whole remainder after the cue must be one of these; the empty ending stands for an exact
    // match. Some entries serve shortened cues or doubled consonants: "appli" + "cation", "regist"
    // + "ration", "debug" + "ging". A new cue may need its endings added here.
    static constexpr std::string_view endings[] = {
        "",   "s",   "es",     "e",      "ed",    "d",      "ing",   "ging", "ning",  "ting",
        "er", "ers", "ion",    "ions",   "ation", "ations", "ement", "ment", "ments", "ure",
        "al", "ly",  "cation", "ration", "ry",    "ged",    "ned",   "ted",  "ger",   "ner"};
    if (!word.starts_with(cue)) return false;
    auto rest = word.substr(cue.size());
    return std::find(std::begin(endings), std::end(endings), rest) != std::end(endings);
}

// A recipe step in the task's own words.
std::string worded(std::string_view pattern, const TaskRecord& task) {
    // Trimmed first, so that the first space found is the one after the opening word and not
    // leading white space.
    auto title = trim(task.title);
    auto space = title.find(' ');
    // "Fix the login bug" yields "the login bug", so "Reproduce {object}" reads "Reproduce the
    // login bug". A title of one word, or one that does not open with a known verb, is used whole.
    std::string object = space != std::string::npos && opens_with_verb(title.substr(0, space))
                             ? title.substr(space + 1)
                             : title;
    // "Write" becomes "write", but "API docs" keeps its capitals.
    auto lowered = [](std::string text) {
        // A capital followed by a small letter is taken for ordinary sentence case. "Q3 report"
        // keeps its "Q" because "3" is not a small letter.
        if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
            std::islower(static_cast<unsigned char>(text[1])))
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    };
    std::string out(pattern);
    for (auto [mark, value] : {std::pair<std::string_view, std::string>{"{object}", lowered(object)},
                               {"{task_lower}", lowered(title)},
                               {"{task}", title}}) {
        // The search resumes after the inserted value. A title that itself contained "{object}"
        // would otherwise be replaced again and again without end.
        for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    // Needed for patterns that open with a mark, such as "{task}", when the title begins with a
    // small letter.
    return capitalize_first(out);
}

// A step before its priority is known; that depends on its final position and is added when the
// JSON is built.
struct Suggestion {
    std::string title;
    std::string description;
};

}  // namespace

// Returns a JSON array of objects with title, priority and description. Three or more steps named
// in the description form the breakdown by themselves; with fewer, a recipe chosen by cue supplies
// the frame and the named steps are fitted into it.
nlohmann::json suggest_subtasks(const TaskRecord& task) {
    const std::string quoted = "\"" + task.title + "\"";
    std::vector<Suggestion> steps;
    auto named = steps_named_in(task.description);
    if (named.size() >= 3) {
        // The task already spells out its steps: those are the breakdown.
        for (auto& step : named) steps.push_back({step, "Named in the description of " + quoted + "."});
    } else {
        // The category counts as well as the title, so a plainly worded task can still find a
        // fitting recipe through its category.
        const auto words = keywords(task.title + " " + task.category);
        auto mentions = [&](const Recipe& recipe) {
            for (auto& word : words) {
                for (auto cue : recipe.cues) {
                    if (cue_fits(word, cue)) return true;
                }
            }
            return false;
        };
        // The general recipe stands unless a cue fits; the loop below stops at the first that
        // does. For "Fix the login bug" the writing recipe has no fitting cue, and the next one
        // matches on "fix".
        const Recipe* chosen = &recipes().back();
        for (auto& recipe : recipes()) {
            if (mentions(recipe)) {
                chosen = &recipe;
                break;
            }
        }
        // The recipe frames the work; the steps the description names go right after the first.
        std::set<std::string> seen;
        // A step is skipped when its title is already there, ignoring ASCII case, so a description
        // that names a recipe step does not list it twice. The earlier one keeps its place and its
        // description.
        auto add = [&](std::string title, std::string description) {
            if (seen.insert(lower_ascii(title)).second)
                steps.push_back({std::move(title), std::move(description)});
        };
        add(worded(chosen->steps[0].title, task), chosen->steps[0].description);
        for (auto& step : named) add(step, "Named in the description of " + quoted + ".");
        for (std::size_t i = 1; i < chosen->steps.size(); ++i)
            add(worded(chosen->steps[i].title, task), chosen->steps[i].description);
    }
    // A recipe has at most five steps and fewer than three named ones join it, which makes seven
    // at most. The cut therefore takes effect when the description itself names more than eight
    // steps.
    if (steps.size() > kMostSteps) steps.resize(kMostSteps);
    nlohmann::json out = nlohmann::json::array();
    // Priorities follow the final order, so this must come after merging and cutting.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out.push_back({{"title", steps[i].title},
                       {"priority", step_priority(task.priority, i)},
                       {"description", steps[i].description}});
    }
    return out;
}

// Entry point for the task panel. The three board actions each have their own builder; a free
// question leaves the switch and is answered by the general chat engine.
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
    // The search goes on from the same position, since the erase moved the following text there;
    // "****" thus disappears completely. Single asterisks stay.
    for (auto at = reply.text.find("**"); at != std::string::npos; at = reply.text.find("**", at)) {
        reply.text.erase(at, 2);
    }
    return reply;
}

}  // namespace wexly::assistant
