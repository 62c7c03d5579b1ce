// Picks the task by its urgency (overdue work first, then priority and due date, nudged by the
// prompt's focus and time of day) and words the advice, varying both with the prompt's seed.
#include "assistant/recommendation_reply.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "assistant/calendar_days.hpp"
#include "assistant/recommendation_prompt.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

using Options = std::array<std::string_view, 2>;

// Tasks whose scores are this close to the best one are equally good picks; the seed chooses.
constexpr int kTieMargin = 5;
// Caps how many near-equal tasks the seed may choose among, however many lie within the margin.
constexpr std::size_t kShortlist = 3;

// Reads the first ten characters as year-month-day and ignores what follows, so a timestamp works
// too. Impossible dates such as "2025-02-30" give nothing.
std::optional<std::chrono::sys_days> calendar_day(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    auto number = [&](std::size_t at, std::size_t length, auto& out) {
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        // from_chars stops at the first character it cannot use, so the end must be checked as
        // well; otherwise the month in "2025-1x-05" would read as 1.
        return error == std::errc{} && end == text.data() + at + length;
    };
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date};
}

// "Nov 12" for a due date, or the text as it came when it is no date.
std::string short_date(const std::string& due_date) {
    static constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto day = calendar_day(due_date);
    if (!day) return due_date;
    std::chrono::year_month_day date{*day};
    // Months count from 1 and the table from 0, hence the minus one.
    return std::string(months[static_cast<unsigned>(date.month()) - 1]) + " " +
           std::to_string(static_cast<unsigned>(date.day()));
}

// An open task with what the ranking knows about it. The pointer refers to an element of the task
// list given to ranked_candidates, so that list must stay alive and unchanged while candidates are
// in use.
struct Candidate {
    const TaskRecord* task = nullptr;
    std::optional<int> days_left;  // negative when overdue; absent without a readable due date
    int score = 0;

    bool overdue() const { return days_left && *days_left < 0; }
    bool in_progress() const { return task->status == "in_progress"; }
    // A lower rank is more pressing, as the score's (4 - rank) factor also assumes.
    bool pressing() const { return priority_rank(task->priority) <= 1; }
};

// Today earns as much as overdue; ranked_candidates separates the two by its filter, not by
// points. A task without a readable date gets less than one due far off.
int due_points(const std::optional<int>& days_left) {
    if (!days_left) return 0;
    if (*days_left <= 0) return 30;
    if (*days_left == 1) return 22;
    if (*days_left <= 7) return 12;
    return 4;
}

// Tops out at 25 points, just above three priority steps of 8, so a matching focus can lift a task
// past more pressing ones.
int focus_points(const std::string& focus, const Candidate& c) {
    bool due_soon = c.days_left && *c.days_left <= 1;
    if (focus == "urgent items") return due_soon || c.task->priority == "urgent" ? 25 : 0;
    if (focus == "important tasks") return c.pressing() ? 25 : 0;
    if (focus == "deep work")
        return (c.pressing() ? 20 : 0) + (word_count(c.task->description) >= 15 ? 5 : 0);
    if (focus == "quick wins") return !c.pressing() ? 25 : (c.in_progress() ? 10 : 0);
    // Tasks without a date count as planning work; those due tomorrow or sooner do not.
    if (focus == "planning ahead") return !c.days_left || *c.days_left >= 2 ? 25 : 0;
    return c.in_progress() ? 10 : 0;  // productivity: keep what is under way moving
}

// Mornings favour the hard tasks, afternoons the work under way, evenings wrapping up and tomorrow.
int day_part_points(const std::optional<DayPart>& part, const Candidate& c) {
    // Six points are less than one priority step of 8, so the time of day tips close calls and
    // rarely more.
    if (!part) return 0;
    switch (*part) {
        case DayPart::morning:
            return c.pressing() ? 6 : 0;
        case DayPart::afternoon:
            return c.in_progress() ? 6 : 0;
        case DayPart::evening:
            return c.in_progress() || (c.days_left && *c.days_left == 1) ? 6 : 0;
    }
    return 0;
}

// Scores the open tasks and returns them best first. The result is empty only when no task is
// open.
std::vector<Candidate> ranked_candidates(const std::vector<TaskRecord>& tasks, const std::string& today,
                                         const RecommendationHints& hints) {
    auto today_day = calendar_day(today);
    std::vector<Candidate> out;
    for (auto& task : tasks) {
        if (!is_open(task)) continue;
        Candidate c;
        c.task = &task;
        // Both dates must be readable. If today's is not, no task gets days_left and none counts
        // as overdue.
        if (auto due = calendar_day(task.due_date); due && today_day)
            c.days_left = (*due - *today_day).count();
        // days_left has to be set before this, as the point functions read it. A rank 1 task under
        // way and due tomorrow, with the productivity focus in the afternoon, scores 3 * 8 + 22 +
        // 10 + 6 = 62.
        c.score = (4 - priority_rank(task.priority)) * 8 + due_points(c.days_left) +
                  focus_points(hints.focus, c) + day_part_points(hints.day_part, c);
        out.push_back(c);
    }
    // Overdue work comes before anything the focus prefers: it is already late.
    if (std::any_of(out.begin(), out.end(), [](auto& c) { return c.overdue(); }))
        std::erase_if(out, [](auto& c) { return !c.overdue(); });
    // Equal scores fall back to task_precedes, and the stable sort keeps the incoming order where
    // that does not decide either.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        return task_precedes(*a.task, *b.task);
    });
    return out;
}

// The first match wins: the deadline outranks the evening wording, which outranks the focus, so an
// overdue task is announced as such under any focus.
Options title_openers(const Candidate& c, const RecommendationHints& hints) {
    if (c.overdue()) return {"Overdue:", "Clear first:"};
    // An empty optional never equals a number, so undated tasks pass by this test.
    if (c.days_left == 0) return {"Due today:", "Finish today:"};
    if (hints.day_part == DayPart::evening && c.in_progress()) return {"Wrap up:", "Finish tonight:"};
    if (hints.day_part == DayPart::evening && c.days_left == 1) return {"Prep for tomorrow:", "Get ready:"};
    if (hints.focus == "deep work") return {"Deep work:", "Block an hour:"};
    if (hints.focus == "quick wins") return {"Quick win:", "Knock out:"};
    if (hints.focus == "urgent items") return {"Urgent now:", "Do it now:"};
    if (hints.focus == "important tasks") return {"Top priority:", "Most important:"};
    if (hints.focus == "planning ahead") return {"Plan ahead:", "Get ahead:"};
    return {"Next up:", "Focus now:"};
}

Options day_part_advice(const std::optional<DayPart>& part) {
    if (part == DayPart::morning)
        return {"Take it on while your focus is fresh this morning.",
                "Tackle the hardest part first, before the day fills up."};
    if (part == DayPart::afternoon)
        return {"Give it one focused, uninterrupted block this afternoon.",
                "Silence notifications and work through it for the next hour."};
    if (part == DayPart::evening)
        return {"Close it out tonight or note the next step for tomorrow.",
                "Wrap up what you can now so tomorrow starts clean."};
    return {"Give it your next uninterrupted block of time.", "Start now and keep going until it is done."};
}

// `others` counts the open tasks besides the pick and matters only for the default focus; 1 gives
// "The other 1 open task can wait."
std::string focus_reason(const std::string& focus, std::size_t others) {
    if (focus == "quick wins") return "A quick win builds momentum for the rest of your list.";
    if (focus == "deep work") return "Protect the time: it deserves deep, unbroken attention.";
    if (focus == "urgent items") return "It is the most time-critical item on your board.";
    if (focus == "important tasks") return "It matters more than anything else on your board right now.";
    if (focus == "planning ahead") return "Getting ahead of it now avoids a rush later.";
    if (others == 0) return "It is the only open task on your board.";
    return "The other " + std::to_string(others) + " open task" + (others == 1 ? "" : "s") + " can wait.";
}

// Overdue, today and tomorrow are handled first, so the branch that tests days_left alone sees
// only dates two or more days away.
std::string why_now(const Candidate& c) {
    std::string text = priority_label(c.task->priority) + " priority";
    if (c.overdue())
        text += " and overdue since " + short_date(c.task->due_date) + ".";
    else if (c.days_left == 0)
        text += " and due today.";
    else if (c.days_left == 1)
        text += " and due tomorrow.";
    else if (c.days_left)
        text += ", due " + short_date(c.task->due_date) + ".";
    else
        text += " with no deadline set.";
    if (c.in_progress()) text += " You have already started it.";
    return text;
}

// At most `max_words` words: whole sentences while they fit, then the words that still do.
std::string within_words(const std::vector<std::string>& parts, std::size_t max_words) {
    std::string text;
    for (auto& part : parts) {
        // Stops at the first sentence that does not fit, without trying later ones. With a limit
        // of 30, parts of 12, 10 and 9 words keep two, since 22 + 9 is 31.
        if (word_count(text) + word_count(part) > max_words) break;
        text += (text.empty() ? "" : " ") + part;
    }
    if (!text.empty()) return text;
    std::string cut;
    // Reached when not even the first sentence fits; only that one is cut down, the others are
    // dropped.
    auto words = word_tokens(parts.empty() ? std::string() : parts.front());
    for (std::size_t i = 0; i < words.size() && i < max_words; ++i) cut += words[i];
    return trim(cut);
}

// The opener and as much of the task's title as fits in the title's word limit.
std::string titled(std::string_view opener, const std::string& task_title) {
    auto words = word_tokens(task_title);
    // The subtraction is unsigned, so an opener must not exceed the title limit. An opener of
    // three words leaves room for five.
    std::size_t room = kMaxRecommendationTitleWords - word_count(opener);
    std::string title(opener);
    for (std::size_t i = 0; i < words.size() && i < room; ++i) title += " " + trim(words[i]);
    if (words.size() > room) title += "…";
    if (words.empty()) title += " your next task";
    return title;
}

// Covers both a board without tasks and one where all are done, told apart by all_done. These
// titles skip titled(), so their fixed wording must itself respect the word limit.
nlohmann::json empty_board_answer(bool all_done, const RecommendationHints& hints, std::mt19937& roll) {
    Options titles = all_done ? Options{"Plan your next task", "Add the next task to your board"}
                              : Options{"Create your first task", "Add your first task now"};
    std::string opening = all_done ? "Every task on your board is done." : "Your board has no tasks yet.";
    std::string ask =
        hints.day_part == DayPart::evening
            ? "Add the one thing you want to finish tomorrow, so the morning starts with a clear plan."
            : "Add the one thing you want to finish today, so you always know your next step.";
    return {{"title", titles[roll() % 2]},
            {"description", within_words({opening, ask}, kMaxRecommendationDescriptionWords)}};
}

}  // namespace

Reply recommendation_reply(const std::string& prompt, const UserContext& context) {
    auto hints = read_recommendation_hints(prompt);
    // The same seed gives the same sequence of draws. They are used in the order task, opener,
    // advice, so adding or moving a draw changes the answers for existing seeds.
    std::mt19937 roll(hints.seed.value_or(std::random_device{}()));
    // The candidates point into this list, so it must not be changed before the answer is built.
    auto tasks = context.tasks();
    // Due dates are the user's calendar days, and the service's clock runs on UTC.
    auto ranked = ranked_candidates(tasks, local_date(context.today(), hints.weekday), hints);
    // Tasks without any candidate mean that everything is done. Past this line at least one task
    // is open, which front() and open_tasks - 1 rely on.
    if (ranked.empty()) return {empty_board_answer(!tasks.empty(), hints, roll).dump(), {}};

    // The list is sorted, so counting stops at the first score outside the margin: 62, 58 and 56
    // give 2, because 56 is below 57.
    std::size_t near_best = 1;
    while (near_best < ranked.size() && near_best < kShortlist &&
           ranked[near_best].score >= ranked.front().score - kTieMargin)
        ++near_best;
    const Candidate& pick = ranked[roll() % near_best];

    // Counted from all tasks, since ranked may have been reduced to the overdue ones.
    std::size_t open_tasks = static_cast<std::size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return is_open(t); }));
    std::string title = titled(title_openers(pick, hints)[roll() % 2], pick.task->title);
    // The reason comes first because within_words drops sentences from the end.
    std::string description =
        within_words({why_now(pick), std::string(day_part_advice(hints.day_part)[roll() % 2]),
                      focus_reason(hints.focus, open_tasks - 1)},
                     kMaxRecommendationDescriptionWords);
    nlohmann::json answer = {{"title", title}, {"description", description}};
    return {answer.dump(), {}};
}

}  // namespace wexly::assistant
