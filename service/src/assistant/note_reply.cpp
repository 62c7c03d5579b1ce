// Note editor answers of the deterministic engine: summary, action items, a tidied
// rewrite and a few prompt-driven variants, all taken from the note's own text.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "assistant/action_priority.hpp"
#include "assistant/note_text.hpp"
#include "assistant/relevance.hpp"
#include "assistant/reply.hpp"
#include "assistant/search_terms.hpp"
#include "assistant/text_tools.hpp"

namespace wexly::assistant {
namespace {

// Items past this number are dropped here, whereas action_items_in refuses a longer list
// altogether.
constexpr std::size_t max_action_items = 20;

// A selection wins over the note. Without one the body that split_note separated from the title is
// used, so the title is not treated as content.
std::string source_text(const NoteAssistRequest& request, const NoteParts& note) {
    return trim(request.selected_text).empty() ? note.body : request.selected_text;
}

// The note's sentences by weight, heaviest first: a sentence weighs what the note's repetitions of
// its words weigh (per word, so length alone gains nothing), the opening one a little more.
std::vector<std::pair<double, std::size_t>> weighed_sentences(const std::vector<std::string>& prose) {
    std::map<std::string, int> frequency;
    std::vector<std::vector<std::string>> terms;
    for (auto& sentence : prose) {
        std::vector<std::string> words;
        // Folded and stemmed, so that different forms of one word add to the same count.
        for (auto& word : keywords(sentence)) words.push_back(stem_word(fold_text(word)));
        for (auto& t : words) ++frequency[t];
        terms.push_back(std::move(words));
    }
    // Weighing needs a second pass, because the counts are complete only once every sentence has
    // been read.
    std::vector<std::pair<double, std::size_t>> weighed;
    for (std::size_t i = 0; i < prose.size(); ++i) {
        double sum = 0;
        for (auto& t : terms[i]) sum += frequency[t];
        // The sum is divided by the square root of the number of words: four words that each occur
        // twice weigh 8 / 2 = 4, nine that occur once weigh 9 / 3 = 3. A sentence without keywords
        // gets 0, which also avoids dividing by zero.
        double weight = terms[i].empty() ? 0 : sum / std::sqrt(static_cast<double>(terms[i].size()));
        weighed.emplace_back(i == 0 ? weight * 1.5 : weight, i);
    }
    // The sort is stable, so sentences of equal weight stay in the note's order.
    std::stable_sort(weighed.begin(), weighed.end(), [](auto& a, auto& b) { return a.first > b.first; });
    return weighed;
}

// Splits the note into prose sentences, which are weighed, and points (bullets, open items,
// headings), which are taken as they stand. Line kinds not named here, such as code, add nothing
// to either.
Reply summarize(const std::string& source) {
    auto lines = note_lines(source);
    std::vector<std::string> prose;
    std::vector<std::string> points;
    for (auto& line : lines) {
        if (line.kind == NoteLine::Kind::paragraph) {
            for (auto& s : sentences(line.text)) prose.push_back(s);
        } else if (line.kind == NoteLine::Kind::bullet || line.kind == NoteLine::Kind::open_item ||
                   line.kind == NoteLine::Kind::heading) {
            points.push_back(line.text);
        }
    }
    if (prose.empty() && points.empty())
        return {"There is nothing to summarise yet. Write a few lines first.", {}};
    std::string text = "**Summary:** ";
    // The key sentences make the summary, in the note's order; the next ones that weigh at least
    // half as much join the key points.
    auto weighed = weighed_sentences(prose);
    // Up to six sentences give a summary of two, seven or more one of three.
    const std::size_t wanted = prose.size() > 6 ? 3 : 2;
    std::vector<std::size_t> key, next;
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        if (i < wanted)
            key.push_back(weighed[i].second);
        else if (weighed[i].first * 2 >= weighed[0].first)
            next.push_back(weighed[i].second);
    }
    // The indexes were gathered by weight; sorting them restores the order in which the note says
    // things.
    std::sort(key.begin(), key.end());
    std::sort(next.begin(), next.end());
    // The list of points cannot be empty here, since a note with neither prose nor points has
    // already returned.
    if (prose.empty()) {
        text += "The note is a list of " + std::to_string(points.size()) + " points.";
    } else {
        for (std::size_t i = 0; i < key.size(); ++i) text += (i ? " " : "") + capitalize_first(prose[key[i]]);
    }
    // Added behind the note's own points, and only five are printed. A note with five bullets
    // therefore shows no extra sentence, while one with three has room for two.
    for (auto i : next) points.push_back(prose[i]);
    if (!points.empty()) {
        text += "\n\n**Key points:**";
        for (std::size_t i = 0; i < points.size() && i < 5; ++i) text += "\n- " + points[i];
    }
    text += "\n\n_" + std::to_string(word_count(source)) + " words in the original._";
    return {text, {}};
}

// Expects text already in lower case. The verbs count only at the start of the sentence, the
// phrases further down anywhere in it. The space after most verbs keeps "call " from matching
// "called".
bool sounds_like_action(const std::string& lower) {
    static const std::vector<std::string_view> verbs = {
        "call ",    "email ", "send ",     "write ",  "review ", "prepare ", "schedule ", "book ",
        "buy ",     "fix ",   "update ",   "finish ", "create ", "plan ",    "follow up", "check ",
        "ask ",     "draft ", "submit ",   "share ",  "set up",  "organise", "organize",  "contact ",
        "confirm ", "pay ",   "research ", "test ",   "deploy ", "discuss ", "decide ",   "order "};
    // Marks such as "!!" or "(!)" may stand before the verb.
    auto words_start = std::find_if(lower.begin(), lower.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    // When the sentence has no letter or digit this view is empty and no verb matches. It points
    // into `lower` and must not outlive it.
    std::string_view opening(words_start, lower.end());
    for (auto verb : verbs) {
        if (opening.starts_with(verb)) return true;
    }
    return contains_any(lower, {"todo", "to do:", "action:", "need to", "needs to", "have to", "has to",
                                "remember to", "don't forget", "must ", "should "});
}

std::string clean_action(std::string text) {
    for (std::string_view prefix : {"TODO:", "TODO", "todo:", "Action:", "ACTION:"}) {
        if (text.starts_with(prefix)) {
            text = trim(std::string_view(text).substr(prefix.size()));
            break;
        }
    }
    return capitalize_first(utf8_prefix(text, 200));
}

Reply extract_actions(const std::string& source, const std::string& title) {
    nlohmann::json items = nlohmann::json::array();
    std::vector<std::string> seen;
    // Every candidate passes through here, so cleaning, the limit and the check for repeats are
    // applied in one place.
    auto add = [&](const std::string& raw) {
        auto text = clean_action(raw);
        if (text.empty() || items.size() >= max_action_items) return;
        if (std::find(seen.begin(), seen.end(), lower_ascii(text)) != seen.end()) return;
        seen.push_back(lower_ascii(text));
        nlohmann::json item = {{"text", text}};
        // Reads the raw text, because cleaning may have removed or cut off the words that state
        // the priority.
        if (auto priority = stated_priority(raw)) item["priority"] = *priority;
        items.push_back(std::move(item));
    };
    for (auto& line : note_lines(source)) {
        // An open checkbox is an action whatever its wording; bullets and paragraphs are split
        // into sentences that have to sound like one. Headings and code are passed over.
        if (line.kind == NoteLine::Kind::open_item) {
            add(line.text);
        } else if (line.kind == NoteLine::Kind::bullet || line.kind == NoteLine::Kind::paragraph) {
            for (auto& s : sentences(line.text)) {
                if (sounds_like_action(lower_ascii(s))) add(s);
            }
        }
    }
    std::string where = title.empty() ? "this note" : "\"" + title + "\"";
    std::string text = items.empty() ? "I found no action items in " + where +
                                           ". Lines such as \"- [ ] Send the report\" or "
                                           "\"Need to call the supplier\" are picked up."
                                     : "I found " + std::to_string(items.size()) + " action item" +
                                           (items.size() == 1 ? "" : "s") + " in " + where + ".";
    // The list is moved away here, so the sentence above, which reads its size, has to be built
    // first.
    return {text, {{"action_items", std::move(items)}}};
}

// Wordy phrases and their plain equivalents; the meaning stays, the words get fewer.
const std::vector<std::pair<std::string_view, std::string_view>>& plainer() {
    // tidy_prose applies the pairs in this order, each to the result of those before it. The left
    // side must be in lower case, as it is compared with lowered words, and an empty right side
    // deletes the phrase.
    static const std::vector<std::pair<std::string_view, std::string_view>> pairs = {
        {"in order to", "to"},
        {"due to the fact that", "because"},
        {"at this point in time", "now"},
        {"in the event that", "if"},
        {"for the purpose of", "for"},
        {"prior to", "before"},
        {"with regard to", "about"},
        {"with regards to", "about"},
        {"in regard to", "about"},
        {"is able to", "can"},
        {"are able to", "can"},
        {"make a decision", "decide"},
        {"at the end of the day", ""},
        {"in spite of the fact that", "although"},
        {"gonna", "going to"},
        {"wanna", "want to"},
        {"asap", "as soon as possible"}};
    return pairs;
}

// Compares the whole word, so one with a mark attached, such as "just,", is not a filler and
// stays.
bool is_filler(const std::string& lower) {
    return lower == "just" || lower == "really" || lower == "very" || lower == "basically" ||
           lower == "actually" || lower == "literally" || lower == "totally";
}

// Tidies one line of prose: plain phrases for wordy ones, no filler words or doubled words,
// single spaces, no space before punctuation, capital sentence starts.
std::string tidy_prose(std::string text, bool close_sentence) {
    std::vector<std::string> words;
    for (auto& token : word_tokens(text)) {
        auto word = trim(token);
        // A stray mark such as " , " joins the word before it.
        if (!words.empty() && !word.empty() &&
            std::string_view(",.;:!?").find(word[0]) != std::string_view::npos &&
            std::none_of(word.begin(), word.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
            // "Hello , world" becomes "Hello, world". A token that starts with a mark but holds a
            // letter or digit is kept as a word of its own.
            words.back() += word;
            continue;
        }
        words.push_back(word);
    }
    for (auto& [wordy, plain] : plainer()) {
        auto parts = word_tokens(wordy);
        // Written as a sum because words.size() - parts.size() would wrap round when the line is
        // shorter than the phrase.
        for (std::size_t i = 0; i + parts.size() <= words.size(); ++i) {
            bool same = true;
            for (std::size_t k = 0; k < parts.size() && same; ++k)
                same = lower_ascii(words[i + k]) == trim(parts[k]);
            if (!same) continue;
            // The phrase is replaced by a single element even when the plain form has two words,
            // such as "going to". The loop then moves on, so a replacement is not searched again
            // for the same pair.
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                        words.begin() + static_cast<std::ptrdiff_t>(i + parts.size()));
            if (!plain.empty())
                words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), std::string(plain));
        }
    }
    std::string out;
    std::string previous;
    for (auto& w : words) {
        auto word = w;
        auto lower = lower_ascii(word);
        // `previous` is the last word that was kept, so fillers between two equal words do not
        // hide the repeat: "the very the plan" becomes "The plan". Only words that begin with a
        // letter are affected, and "10 10" stays.
        if (is_filler(lower) || (lower == previous && std::isalpha(static_cast<unsigned char>(lower[0]))))
            continue;
        previous = lower;
        if (word == "i") word = "I";
        // Runs after the fillers are gone, so the capital lands on the first word that remains:
        // "really good idea" gives "Good idea".
        if (out.empty() || out.back() == '.' || out.back() == '!' || out.back() == '?')
            word = capitalize_first(word);
        out += (out.empty() ? "" : " ") + word;
    }
    // A colon or semicolon counts as an ending too, so a line that introduces a list keeps its
    // colon. List items and headings pass false and get no full stop.
    if (close_sentence && !out.empty() &&
        std::string_view(".!?:;").find(out.back()) == std::string_view::npos) {
        out += '.';
    }
    return out;
}

Reply rewrite(const std::string& source) {
    if (trim(source).empty())
        return {"There is no text to rewrite yet. Write or select some text first.", {}};
    std::string out;
    for (auto& line : note_lines(source)) {
        std::string rewritten;
        switch (line.kind) {
            // Code and blank lines are copied raw, since changing their spacing or words would
            // alter the code or the paragraph breaks.
            case NoteLine::Kind::code:
            case NoteLine::Kind::blank:
                rewritten = line.raw;
                break;
            case NoteLine::Kind::paragraph:
                rewritten = tidy_prose(line.text, true);
                break;
            default: {
                // Keep the Markdown marker exactly as written, tidy only the words after it.
                auto marker_end = line.raw.rfind(line.text);
                // What stands before the text in the raw line is the marker: for "- [ ] call bob"
                // that is "- [ ] ", and the result is "- [ ] Call bob".
                rewritten = line.raw.substr(0, marker_end) + tidy_prose(line.text, false);
            }
        }
        out += rewritten + "\n";
    }
    // Trimming removes the newline added after the last line, and blank lines at both ends with
    // it.
    return {trim(out), {}};
}

Reply suggest_titles(const std::string& source, const std::string& title) {
    std::map<std::string, int> counts;
    // Enters each keyword with a count of zero; the loop below then counts only words that are
    // already here, so words that are not keywords never become titles.
    for (auto& w : keywords(source)) counts[w] = 0;
    for (auto& token : word_tokens(lower_ascii(source))) {
        auto w = trim(token);
        while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back()))) w.pop_back();
        if (counts.contains(w)) ++counts[w];
    }
    std::vector<std::pair<int, std::string>> ranked;
    for (auto& [w, n] : counts) ranked.emplace_back(n, w);
    // The map hands the words over in alphabetical order and the sort is stable, so words of equal
    // count stay alphabetical and the same note gives the same titles.
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // The first title needs two different keywords.
    if (ranked.size() < 2) return {"Write a little more and I can suggest titles from it.", {}};
    auto a = capitalize_first(ranked[0].second);
    auto b = capitalize_first(ranked[1].second);
    std::string text =
        "Title ideas" + (title.empty() ? std::string() : " instead of \"" + title + "\"") + ":\n\n";
    text += "1. " + a + " and " + b + "\n2. Notes on " + a + "\n3. " + a + ": What Matters Now";
    return {text, {}};
}

// A question about the note, answered with the note's own sentences that bear on it most.
Reply answer_from_note(const std::string& prompt, const std::string& source) {
    constexpr std::size_t kMostSentences = 2;
    const auto terms = query_terms(keywords(prompt));
    std::vector<std::pair<Relevance, std::string>> scored;
    for (auto& line : note_lines(source)) {
        // Headings and list items can answer a question as well as prose can.
        if (line.kind == NoteLine::Kind::blank || line.kind == NoteLine::Kind::code) continue;
        for (auto& sentence : sentences(line.text)) {
            auto r = relevance(terms, {{sentence, 1}});
            if (r.words > 0) scored.emplace_back(r, sentence);
        }
    }
    // The best match comes first, so the answer follows relevance and not the order of the note;
    // equal matches keep the note's order.
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (scored.empty()) {
        if (trim(source).empty()) return {"The note is empty, so there is nothing to answer from yet.", {}};
        return {"The note does not say anything about that. It has " + std::to_string(word_count(source)) +
                    " words; ask about something it mentions, or ask me to summarise it.",
                {}};
    }
    std::string text = "From the note: ";
    for (std::size_t i = 0; i < scored.size() && i < kMostSentences; ++i) {
        // A second sentence is added only if it matches at least as many of the question's words
        // as the first. If the best one matches three and the next two, the answer is one
        // sentence.
        if (i > 0 && scored[i].first.words < scored[0].first.words) break;
        auto sentence = capitalize_first(scored[i].second);
        if (std::string_view(".!?").find(sentence.back()) == std::string_view::npos) sentence += '.';
        text += (i ? " " : "") + sentence;
    }
    return {text, {}};
}

// The first group that matches decides, so the order matters: "improve the title" is a rewrite and
// does not reach the title ideas, and "summarise the tasks" is a summary. A prompt that matches no
// group is treated as a question about the note.
Reply custom(const NoteAssistRequest& request, const NoteParts& note) {
    const auto prompt = lower_ascii(request.custom_prompt);
    const auto source = source_text(request, note);
    if (contains_any(prompt, {"summar", "tl;dr", "tldr", "shorten"})) return summarize(source);
    if (contains_any(prompt, {"action", "todo", "to-do", "task", "next step"}))
        return extract_actions(source, note.title);
    if (contains_any(prompt, {"rewrite", "improve", "polish", "clean", "edit", "grammar", "refine"}))
        return rewrite(source);
    if (prompt.find("title") != std::string::npos) return suggest_titles(source, note.title);
    // Gets the prompt as typed, not the lowered copy used for the tests above.
    return answer_from_note(request.custom_prompt, source);
}

}  // namespace

Reply note_reply(const NoteAssistRequest& request) {
    auto note = split_note(request.content);
    switch (request.action) {
        case NoteAssistRequest::Action::summarize:
            return summarize(source_text(request, note));
        case NoteAssistRequest::Action::extract_actions:
            return extract_actions(source_text(request, note), note.title);
        case NoteAssistRequest::Action::rewrite:
            return rewrite(source_text(request, note));
        // Leaves the switch for the call below, which also takes any action the switch does not
        // name.
        case NoteAssistRequest::Action::custom:
            break;
    }
    return custom(request, note);
}

}  // namespace wexly::assistant
