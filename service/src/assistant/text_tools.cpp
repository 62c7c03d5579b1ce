// Byte-level helpers: only ASCII is case-folded or treated as white space, so UTF-8
// sequences always pass through intact.
#include "assistant/text_tools.hpp"

#include <algorithm>
#include <cctype>

namespace wexly::assistant {
namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
// Bytes from 0x80 up belong to multi-byte UTF-8 characters. Counting them as word characters keeps
// "café" one word instead of breaking it at the accent.
bool is_word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// Compared with words that are already lower case, so entries must be too. Words under three
// letters need no entry, because keywords() drops them by length.
constexpr std::string_view stop_words[] = {
    "the",   "and",   "for",  "are",   "but",   "not",    "you",   "your",   "all",   "any",   "can",
    "had",   "her",   "was",  "one",   "our",   "out",    "has",   "have",   "how",   "its",   "may",
    "new",   "now",   "see",  "who",   "did",   "get",    "let",   "say",    "she",   "too",   "use",
    "what",  "which", "with", "this",  "that",  "from",   "they",  "will",   "would", "there", "their",
    "about", "show",  "list", "give",  "tell",  "please", "could", "should", "find",  "some",  "into",
    "than",  "then",  "them", "these", "those", "where",  "when",  "mine",   "does",  "why"};

}  // namespace

std::string lower_ascii(std::string_view text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes from 0x80 up can be as plain char.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A plain substring test. The caller lower-cases the text beforehand and passes lower-case
// needles; an empty needle matches any text.
bool contains_any(std::string_view haystack_lower, std::initializer_list<std::string_view> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](std::string_view n) { return haystack_lower.find(n) != std::string_view::npos; });
}

bool contains_any_phrase(std::string_view haystack_lower, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) {
        // A hit inside a longer word does not end the search. In "insurgent urgent" the hit at 3
        // is rejected for the "s" before it, and the one at 10 counts.
        for (auto at = haystack_lower.find(phrase); at != std::string_view::npos;
             at = haystack_lower.find(phrase, at + 1)) {
            auto end = at + phrase.size();
            // The start and the end of the text count as word boundaries too.
            if ((at == 0 || !is_word_char(haystack_lower[at - 1])) &&
                (end == haystack_lower.size() || !is_word_char(haystack_lower[end])))
                return true;
        }
        return false;
    });
}

std::vector<std::string> keywords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    // Ends the current word: keeps it if it is long enough, not a stop word and not seen before,
    // and clears the buffer in either case. The result stays in order of first appearance.
    auto flush = [&] {
        if (current.size() >= 3 &&
            std::find(std::begin(stop_words), std::end(stop_words), current) == std::end(stop_words) &&
            std::find(words.begin(), words.end(), current) == words.end()) {
            words.push_back(current);
        }
        current.clear();
    };
    for (char c : lower_ascii(text)) {
        if (is_word_char(c)) {
            current.push_back(c);
        } else {
            flush();
        }
    }
    // The last word may have no separator after it to trigger the flush.
    flush();
    return words;
}

std::vector<std::string> word_tokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        // Leading white space becomes a token of its own: " hi there" gives " ", "hi " and
        // "there". Each round consumes at least one byte, so the loop ends.
        std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        while (i < text.size() && is_space(text[i])) ++i;
        tokens.emplace_back(text.substr(start, i - start));
    }
    return tokens;
}

std::string utf8_prefix(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    // One character per round: with a limit of 2, "née" gives "né", which is three bytes. Shorter
    // text comes back whole.
    while (i < text.size() && chars < max_chars) {
        ++i;
        // Continuation bytes (10xxxxxx) belong to the character just started.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

std::string trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && is_space(text[b])) ++b;
    while (e > b && is_space(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> sentences(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool line_break = c == '\n';
        // A line break ends a sentence even without a closing mark, which makes each list item a
        // sentence of its own. A mark counts when white space or the end of the text follows, so
        // "1.5" is not split.
        current.push_back(line_break ? ' ' : c);
        // A run of marks such as "!!" before the words is part of the sentence that follows.
        bool end = line_break ||
                   ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || is_space(text[i + 1])) &&
                    std::any_of(current.begin(), current.end(), is_word_char));
        if (end) {
            auto s = trim(current);
            // Blank lines leave nothing after trimming and add no sentence.
            if (!s.empty()) out.push_back(std::move(s));
            current.clear();
        }
    }
    // Text after the last closing mark still counts as a sentence.
    auto rest = trim(current);
    if (!rest.empty()) out.push_back(std::move(rest));
    return out;
}

std::size_t word_count(std::string_view text) {
    std::size_t n = 0;
    bool in_word = false;
    for (char c : text) {
        if (is_space(c)) {
            in_word = false;
        } else if (!in_word) {
            // Counted on entering a word, so runs of white space do not add to the number.
            in_word = true;
            ++n;
        }
    }
    return n;
}

std::string capitalize_first(std::string text) {
    // Works on the first byte. In the default C locale a leading multi-byte character is left
    // unchanged.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace wexly::assistant
