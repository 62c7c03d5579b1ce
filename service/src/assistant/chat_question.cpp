// Reading a chat message into a question: kind words by their stems, filters by phrases, places
// by the user's column and collection names, and the remaining meaningful words as its topic.
#include "assistant/chat_question.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "assistant/search_terms.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Words that say what kind of record is asked for, or how, rather than what it is about.
const std::vector<std::string> intent_words = {
    "task",       "tasks",      "todo",      "todos",       "board",      "note",        "notes",
    "document",   "documents",  "docs",      "knowledge",   "base",       "priority",    "priorities",
    "high",       "low",        "medium",    "urgent",      "important",  "due",         "today",
    "tomorrow",   "overdue",    "late",      "pending",     "completed",  "done",        "finished",
    "progress",   "open",       "deadline",  "deadlines",   "break",      "down",        "breakdown",
    "subtasks",   "summary",    "summarize", "overview",    "search",     "look",        "need",
    "work",       "working",    "first",     "next",        "focus",      "wiki",        "reference",
    "references", "written",    "write",     "wrote",       "saved",      "anything",    "everything",
    "stuff",      "things",     "thing",     "hello",       "help",       "week",        "month",
    "doing",      "status",     "related",   "called",      "ones",       "only",        "just",
    "also",       "more",       "again",     "instead",     "same",       "among",       "left",
    "remaining",  "items",      "item",      "else",        "still",      "soon",        "upcoming",
    "coming",     "started",    "plate",     "days",        "day",        "date",        "dates",
    "dated",      "undated",    "without",   "many",        "much",       "number",      "count",
    "mention",    "mentions",   "mentioned", "say",         "says",       "said",        "contain",
    "contains",   "column",     "columns",   "lane",        "collection", "collections", "folder",
    "folders",    "notebook",   "yet",       "does",        "complete",   "start",       "workspace",
    "weeks",      "tonight",    "within",    "got",         "one",        "two",         "three",
    "four",       "five",       "six",       "seven",       "eight",      "nine",        "ten",
    "monday",     "tuesday",    "wednesday", "thursday",    "friday",     "saturday",    "sunday",
    "week's",     "unfinished", "finish",    "accomplished"};

// Compares whole folded words, so each inflected form needs its own entry in the list. A word left
// out of the list can end up in the question's topic.
bool is_intent_word(const std::string& folded) {
    return std::find(intent_words.begin(), intent_words.end(), folded) != intent_words.end();
}

// The position is stored in due_days for DueWindow::weekday, so the list must keep starting with
// Sunday as 0.
constexpr std::array<std::string_view, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};
// The position is the value: "zero" is 0 and "ten" is 10.
constexpr std::array<std::string_view, 11> kNumbers = {"zero", "one",   "two",   "three", "four", "five",
                                                       "six",  "seven", "eight", "nine",  "ten"};

// Three digits at most, which keeps std::stoi far from overflow: "999" reads as 999, while "1000"
// falls through to the word list and gives nothing.
std::optional<int> number_word(const std::string& word) {
    if (!word.empty() && word.size() <= 3 && std::all_of(word.begin(), word.end(), ::isdigit))
        return std::stoi(word);
    for (std::size_t i = 0; i < kNumbers.size(); ++i)
        if (word == kNumbers[i]) return static_cast<int>(i);
    return std::nullopt;
}

// "in 3 days", "within five days", "next 10 days": the number and whether it is a span.
std::optional<std::pair<int, bool>> days_ahead(const std::vector<std::string>& words) {
    // Written as i + 2 < size rather than i < size - 2, which would wrap around for messages of
    // fewer than two words. In "the next 5 days" the match comes at i = 1, and the result is 5 and
    // true, a span.
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        auto n = number_word(words[i + 1]);
        if (!n || (words[i + 2] != "days" && words[i + 2] != "day")) continue;
        if (words[i] == "in") return std::pair{*n, false};
        if (words[i] == "within" || words[i] == "next" || words[i] == "coming" || words[i] == "following")
            return std::pair{*n, true};
    }
    return std::nullopt;
}

// Tests run from the specific to the general and the first hit returns, so their order is part of
// the meaning. "no due date" also holds "due", for example, and must be caught before the last
// test. Without a hit, q.due stays empty.
void read_due(const std::string& m, const std::vector<std::string>& words, ChatQuestion& q) {
    auto set = [&](DueWindow w, int days = 0) {
        q.due = w;
        q.due_days = days;
    };
    if (contains_any_phrase(m, {"no due date", "no due dates", "without a due date", "without due date",
                                "without a deadline", "no deadline", "undated", "not dated"}))
        return set(DueWindow::undated);
    if (contains_any_phrase(m, {"overdue", "late", "past due", "behind"})) return set(DueWindow::overdue);
    // Comes before the "7 days" phrase below: "in 7 days" means the single day 7 days ahead, and
    // "next 7 days" a span of 7, while a bare "7 days" goes on to this_week.
    if (auto ahead = days_ahead(words))
        return set(ahead->second ? DueWindow::within_days : DueWindow::on_day, ahead->first);
    if (contains_any_phrase(m, {"next week"})) return set(DueWindow::next_week);
    if (contains_any_phrase(m, {"this week", "the week", "7 days", "seven days", "coming days"}))
        return set(DueWindow::this_week);
    // Must precede the test for "tomorrow", which this phrase contains; otherwise the day 2 ahead
    // would be read as the day 1 ahead.
    if (contains_any_phrase(m, {"day after tomorrow"})) return set(DueWindow::on_day, 2);
    if (contains_any_phrase(m, {"tomorrow"})) return set(DueWindow::tomorrow);
    if (contains_any_phrase(m, {"today", "tonight"})) return set(DueWindow::today);
    // With several weekdays in the message, the earliest in kWeekdays wins, not the first one
    // typed: "friday or monday" gives Monday, 1.
    for (std::size_t d = 0; d < kWeekdays.size(); ++d) {
        if (std::find(words.begin(), words.end(), kWeekdays[d]) != words.end())
            return set(DueWindow::weekday, static_cast<int>(d));
    }
    // The fallback for a message that speaks of due dates without saying when. "due friday" has
    // returned weekday 5 by now.
    if (contains_any_phrase(m, {"due", "deadline", "deadlines", "due date", "due dates"}))
        return set(DueWindow::dated);
}

// Phrases overlap, so the order decides: questions about past work come first, then the negated
// forms, then the plain words they contain. Moving a test can turn a status into its opposite.
std::optional<StatusFilter> status_of(const std::string& m) {
    if (contains_any_phrase(m, {"did i finish", "did i complete", "did i do", "have i done", "i finished",
                                "i completed", "accomplished"}))
        return StatusFilter::completed;
    // Has to run before the test for completed, since "not done" contains "done" and "to complete"
    // contains "complete".
    if (contains_any_phrase(m, {"not done", "not finished", "not completed", "incomplete", "unfinished",
                                "open", "remaining", "left", "to finish", "to complete"}))
        return StatusFilter::open;
    // Has to run before the test for in_progress, since "not started" contains "started".
    if (contains_any_phrase(m, {"not started", "not yet started", "pending", "to start"}))
        return StatusFilter::pending;
    if (contains_any_phrase(m, {"completed", "finished", "done", "complete"})) return StatusFilter::completed;
    if (contains_any_phrase(m, {"in progress", "in-progress", "started", "ongoing", "under way", "underway"}))
        return StatusFilter::in_progress;
    return std::nullopt;
}

// Gives a single filter, the first that matches, so a message with both "urgent" and "high" is
// read as urgent alone.
std::optional<PriorityFilter> priority_of(const std::string& m) {
    if (contains_any_phrase(m, {"urgent"})) return PriorityFilter::urgent;
    if (contains_any_phrase(m, {"high priority", "high-priority", "important", "high"}))
        return PriorityFilter::high_or_urgent;
    if (contains_any_phrase(m, {"medium priority", "medium-priority", "medium"}))
        return PriorityFilter::medium;
    if (contains_any_phrase(m, {"low priority", "low-priority", "low"})) return PriorityFilter::low;
    return std::nullopt;
}

// "those", "them": the message narrows the records of the answer before.
bool refers_back(const std::string& m) {
    return contains_any_phrase(m, {"those", "them", "these", "that list", "same", "among", "of which"});
}

// "and ...?", "what about ...?": the message goes on with the subject of the one before.
bool goes_on(const std::string& m) {
    // The leading words are tested with their trailing space, so a message that starts with
    // "android" does not pass for one that starts with "and". Expects text already in lower case.
    auto start = trim(m);
    return start.starts_with("and ") || start.starts_with("only ") || start.starts_with("just ") ||
           contains_any_phrase(m, {"what about", "how about", "and the", "any of"});
}

// A column or collection the message names as a place: its name's words in a row, with "column"
// (or "collection", "folder") in the message, or right before "tasks" ("notes"). Returns the name
// and leaves its terms in `used`.
std::string named_place(const std::vector<std::string>& names, const std::vector<std::string>& terms,
                        bool cued, const std::string& kind_term, std::vector<std::string>& used) {
    // The first name in list order that fits is returned, even if a later one is longer. `used`
    // grows by that name's terms alone and stays as it was when nothing fits.
    for (auto& name : names) {
        auto name_terms = search_terms(name);
        // An empty term list would compare equal at position 0 and make such a name match any
        // message that is cued, so it is skipped here.
        if (name_terms.empty() || name_terms.size() > terms.size()) continue;
        for (std::size_t at = 0; at + name_terms.size() <= terms.size(); ++at) {
            if (!std::equal(name_terms.begin(), name_terms.end(),
                            terms.begin() + static_cast<std::ptrdiff_t>(at)))
                continue;
            auto after = at + name_terms.size();
            // With a cue the name may stand anywhere. Without one, the term right after it must be
            // the kind: a column name of two terms found at position 1 needs "task" at position 3.
            if (cued || (after < terms.size() && terms[after] == kind_term)) {
                used.insert(used.end(), name_terms.begin(), name_terms.end());
                return name;
            }
        }
    }
    return {};
}

}  // namespace

// The steps build on each other: kinds first, then filters, then places, which may add a kind,
// then the topic, which leaves out the place names. The closing default to tasks needs the results
// of all of these.
ChatQuestion read_question(const std::string& message, const PlaceNames& places) {
    const auto m = lower_ascii(message);
    const auto words = keywords(m);
    const auto plain = folded_words(message);
    // Whole words by their start, so "onboarding" does not ask about the board.
    auto mentions = [&](std::initializer_list<std::string_view> stems) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return std::any_of(stems.begin(), stems.end(),
                               [&](std::string_view s) { return w.starts_with(s); });
        });
    };
    ChatQuestion q;
    q.breakdown =
        contains_any(m, {"break down", "break it down"}) || mentions({"breakdown", "subtask", "split"});
    q.knowledge = mentions({"knowledge", "document", "docs", "wiki", "reference"});
    q.notes = mentions({"note"});
    // A breakdown request keeps tasks off even when it says "task", because chat_reply gives the
    // breakdown answer only while tasks is false.
    q.tasks = !q.breakdown &&
              (contains_any(m, {"to do", "to-do", "work on"}) ||
               mentions({"task", "todo", "board", "deadline", "due", "overdue", "urgent", "priorit"}));
    q.overview =
        contains_any(m, {"how am i doing"}) || mentions({"summary", "summari", "overview", "status"});
    q.count = contains_any_phrase(m, {"how many", "number of", "count"});
    read_due(m, plain, q);
    q.status = status_of(m);
    q.priority = priority_of(m);

    const auto terms = search_terms(message);
    std::vector<std::string> place_terms;
    // Both calls append to place_terms, so the topic loop below skips the words of a named column
    // and of a named collection alike.
    q.column = named_place(places.columns, terms, mentions({"column", "lane"}), "task", place_terms);
    q.collection = named_place(places.collections, terms, mentions({"collection", "folder", "notebook"}),
                               "note", place_terms);
    // A column implies tasks only if the message names no kind, so a question about notes stays
    // one. A collection turns notes on in either case.
    if (!q.column.empty() && !q.names_a_kind()) q.tasks = true;
    if (!q.collection.empty()) q.notes = true;

    std::vector<std::string> seen;
    for (auto& word : text_words(message)) {
        auto folded = fold_text(word);
        // The tests use the folded form, but the word is kept as typed, for answers that quote the
        // topic. Folded words under 3 bytes are dropped.
        if (folded.size() < 3 || is_intent_word(folded) || !keywords(folded).size()) continue;
        if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
        // place_terms holds the output of search_terms, so the word is stemmed before the
        // comparison. For "my Recipes notes" with a collection "Recipes", the name is the place
        // and not also a topic.
        if (std::find(place_terms.begin(), place_terms.end(), stem_word(folded)) != place_terms.end())
            continue;
        seen.push_back(folded);
        q.topic.push_back(word);
    }
    // Dates, priorities and statuses belong to tasks alone.
    if (!q.names_a_kind() && q.filters_tasks()) q.tasks = true;
    return q;
}

namespace {

// Fills the gaps of `q` from `earlier` and leaves alone what the new message states itself. The
// result can serve as `earlier` for the next turn.
ChatQuestion continued(ChatQuestion q, const ChatQuestion& earlier, const std::string& message) {
    const auto m = lower_ascii(message);
    const bool narrows = refers_back(m);
    const bool follows = narrows || goes_on(m) || (!q.names_a_kind() && q.filters_tasks());
    // A message that doesn't follow on stands alone, and so does one after a question without
    // tasks, notes or knowledge. The second case covers the first turn too, where `earlier` is
    // still a default ChatQuestion.
    if (!follows || !(earlier.tasks || earlier.notes || earlier.knowledge)) return q;
    const bool kind_taken = !q.names_a_kind();
    if (kind_taken) {
        q.tasks = earlier.tasks || (q.filters_tasks() && !earlier.notes && !earlier.knowledge);
        q.notes = earlier.notes && !q.filters_tasks();
        q.knowledge = earlier.knowledge && !q.filters_tasks();
        if (!q.names_a_kind()) q.tasks = true;
    }
    // The topic carries over for both kinds of follow-up, the filters below only when the message
    // points back at the records. "and my notes?" after a question about tasks due today thus
    // drops the due date.
    if (q.topic.empty()) q.topic = earlier.topic;
    if (narrows) {
        // The window and its number move as a pair, since due_days has no meaning without the
        // window it was set for.
        if (!q.due) {
            q.due = earlier.due;
            q.due_days = earlier.due_days;
        }
        if (!q.status) q.status = earlier.status;
        if (!q.priority) q.priority = earlier.priority;
        if (q.column.empty()) q.column = earlier.column;
        if (q.collection.empty()) q.collection = earlier.collection;
    }
    return q;
}

}  // namespace

// Resolves each user turn against the sum of those before it, so a chain of follow-ups keeps its
// subject. A turn that stands alone replaces what was gathered and starts afresh. The history must
// run from oldest to newest.
ChatQuestion read_in_conversation(const ChatRequest& request, const PlaceNames& places) {
    ChatQuestion earlier;
    for (auto& turn : request.history) {
        if (turn.role != "user") continue;
        earlier = continued(read_question(turn.content, places), earlier, turn.content);
    }
    return continued(read_question(request.message, places), earlier, request.message);
}

}  // namespace wexly::assistant
