// Folding by the generated table, and the original Porter stemmer: the same algorithm as the
// database's full-text index uses, so words match the same way in memory and in SQL.
#include "assistant/search_terms.hpp"

#include <algorithm>
#include <cstdint>

#include "assistant/text_folding_table.hpp"

namespace wexly::assistant {
namespace {

// Decodes one UTF-8 sequence at `at`; nothing valid gives the byte itself and a length of one.
char32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = lead >= 0xF0 && lead < 0xF5   ? 4
                       : lead >= 0xE0                ? 3
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                                                     : 0;
    if (need == 0 || at + need > text.size()) return lead;
    // The mask strips the length marker from the lead byte, and each following byte adds six bits:
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, which is "é".
    char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < need; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return lead;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Set only once the following bytes have passed, so after a broken sequence the caller moves
    // on by a single byte.
    length = need;
    return cp;
}

// Spaces, punctuation and symbols of the common blocks; everything else above ASCII is a letter.
bool is_separator(char32_t cp) {
    if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'));
    // 0xAA, 0xB5 and 0xBA are the letters ª, µ and º in a range of signs, while 0xD7 and 0xF7 are
    // the signs × and ÷ in a range of letters.
    return (cp >= 0x80 && cp <= 0xBF && cp != 0xAA && cp != 0xB5 && cp != 0xBA) || cp == 0xD7 || cp == 0xF7 ||
           (cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF0F) ||
           (cp >= 0x1F000 && cp <= 0x1FAFF);
}

const char* folded_form(char32_t cp) {
    auto end = kFoldTable + kFoldTableSize;
    // The search needs the table sorted by code_point. It stops at the first entry not below cp,
    // which may belong to another character, so the match is checked afterwards.
    auto at = std::lower_bound(kFoldTable, end, cp,
                               [](const FoldEntry& e, char32_t c) { return e.code_point < c; });
    return at != end && at->code_point == cp ? at->folded : nullptr;
}

// The classic Porter algorithm over a lower-case ASCII word, step by step.
class Porter {
public:
    explicit Porter(std::string word) : b_(std::move(word)) {}

    std::string run() {
        // Without this, "as" would lose its s in step1ab.
        if (b_.size() <= 2) return b_;
        step1ab();
        // "eed" leaves step1ab as the single letter "e", for which b_.size() - 2 in step5 would
        // wrap around.
        if (b_.size() > 1) {
            step1c();
            step2();
            step3();
            step4();
            step5();
        }
        return b_;
    }

private:
    bool consonant(std::size_t i) const {
        switch (b_[i]) {
            case 'a':
            case 'e':
            case 'i':
            case 'o':
            case 'u':
                return false;
            case 'y':
                // y is a vowel after a consonant, as in "sky", and a consonant at the start or
                // after a vowel, as in "toy".
                return i == 0 || !consonant(i - 1);
            default:
                return true;
        }
    }

    // The number of vowel-consonant sequences in b_[0, j_].
    int measure() const {
        // Leading consonants are skipped, then n goes up each time a run of vowels meets a
        // consonant: "glue" gives 0, "green" 1 and "planet" 2. The steps use this to tell whether
        // enough of a word is left to cut its ending.
        int n = 0;
        std::size_t i = 0;
        while (true) {
            if (i > j_) return n;
            if (!consonant(i)) break;
            ++i;
        }
        ++i;
        while (true) {
            while (true) {
                if (i > j_) return n;
                if (consonant(i)) break;
                ++i;
            }
            ++i;
            ++n;
            while (true) {
                if (i > j_) return n;
                if (!consonant(i)) break;
                ++i;
            }
            ++i;
        }
    }

    bool vowel_in_stem() const {
        for (std::size_t i = 0; i <= j_; ++i)
            if (!consonant(i)) return true;
        return false;
    }

    bool double_consonant(std::size_t i) const { return i >= 1 && b_[i] == b_[i - 1] && consonant(i); }

    // consonant-vowel-consonant ending at i, the last not w, x or y: "hop", not "snow".
    bool cvc(std::size_t i) const {
        if (i < 2 || !consonant(i) || consonant(i - 1) || !consonant(i - 2)) return false;
        return b_[i] != 'w' && b_[i] != 'x' && b_[i] != 'y';
    }

    // A match moves j_ to the last letter before the suffix, where measure, vowel_in_stem and
    // set_to expect it: "hopping" with "ing" gives j_ = 3, the stem "hopp". A failed call leaves
    // j_ alone.
    bool ends(std::string_view suffix) {
        if (suffix.size() > b_.size() || !std::string_view(b_).ends_with(suffix)) return false;
        // A word that is all suffix has no stem, and the subtraction below would wrap around.
        if (b_.size() == suffix.size()) return false;
        j_ = b_.size() - suffix.size() - 1;
        return true;
    }

    void set_to(std::string_view s) { b_ = b_.substr(0, j_ + 1) + std::string(s); }
    void replace_if_measured(std::string_view s) {
        if (measure() > 0) set_to(s);
    }

    void step1ab() {
        if (b_.back() == 's') {
            // "classes" becomes "class", "stories" becomes "stori" and "runs" becomes "run", while
            // "glass" keeps its double s.
            if (ends("sses")) {
                b_.resize(b_.size() - 2);
            } else if (ends("ies")) {
                set_to("i");
            } else if (b_.size() >= 2 && b_[b_.size() - 2] != 's') {
                b_.pop_back();
            }
        }
        // A longer word in "eed" goes no further than this branch, so "freed" stays whole instead
        // of losing "ed", while "agreed" becomes "agree".
        if (ends("eed")) {
            if (measure() > 0) b_.pop_back();
        } else if ((ends("ed") || ends("ing")) && vowel_in_stem()) {
            b_.resize(j_ + 1);
            // Cutting "ed" or "ing" can leave a stem that differs from the base word, so it is
            // mended: "dated" gives "dat", then "date"; "hopping" gives "hopp", then "hop";
            // "hoping" gives "hop", then "hope". "falling" keeps both letters of "fall".
            if (ends("at") || ends("bl") || ends("iz")) {
                b_ += 'e';
            } else if (double_consonant(b_.size() - 1)) {
                char last = b_.back();
                if (last != 'l' && last != 's' && last != 'z') b_.pop_back();
            } else {
                j_ = b_.size() - 1;
                if (measure() == 1 && cvc(b_.size() - 1)) b_ += 'e';
            }
        }
    }

    void step1c() {
        // "story" becomes "stori" and so meets "stories" from step1ab; "sky" has no vowel before
        // its y and stays.
        if (ends("y") && vowel_in_stem()) b_.back() = 'i';
    }

    void step2() {
        // Where one suffix ends in another, the longer must come first: with "tional" ahead of
        // "ational", "rotational" would not become "rotate".
        static constexpr std::pair<std::string_view, std::string_view> rules[] = {
            {"ational", "ate"}, {"tional", "tion"}, {"enci", "ence"}, {"anci", "ance"}, {"izer", "ize"},
            {"bli", "ble"},     {"alli", "al"},     {"entli", "ent"}, {"eli", "e"},     {"ousli", "ous"},
            {"ization", "ize"}, {"ation", "ate"},   {"ator", "ate"},  {"alism", "al"},  {"iveness", "ive"},
            {"fulness", "ful"}, {"ousness", "ous"}, {"aliti", "al"},  {"iviti", "ive"}, {"biliti", "ble"},
            {"logi", "log"}};
        for (auto& [from, to] : rules) {
            if (ends(from)) {
                replace_if_measured(to);
                // The first suffix that fits ends the step even if the stem was too short to
                // change, as in "nation", where only "n" precedes "ation".
                return;
            }
        }
    }

    void step3() {
        // An empty replacement just removes the suffix: step2 turns "playfulness" into "playful",
        // and this step leaves "play".
        static constexpr std::pair<std::string_view, std::string_view> rules[] = {
            {"icate", "ic"}, {"ative", ""}, {"alize", "al"}, {"iciti", "ic"},
            {"ical", "ic"},  {"ful", ""},   {"ness", ""}};
        for (auto& [from, to] : rules) {
            if (ends(from)) {
                replace_if_measured(to);
                return;
            }
        }
    }

    void step4() {
        // "ement" stands before "ment" and "ent" because the first fit ends the step:
        // "requirement" gives "requir", but trying "ent" first would give "requirem".
        static constexpr std::string_view suffixes[] = {"al",  "ance",  "ence", "er",  "ic",  "able", "ible",
                                                        "ant", "ement", "ment", "ent", "ion", "ou",   "ism",
                                                        "ate", "iti",   "ous",  "ive", "ize"};
        for (auto suffix : suffixes) {
            if (!ends(suffix)) continue;
            // "ion" comes off only after s or t, so "onion" is left alone.
            if (suffix == "ion" && !(b_[j_] == 's' || b_[j_] == 't')) return;
            // "connection" is cut because "connect" measures 2; "action" stays because "act"
            // measures 1.
            if (measure() > 1) b_.resize(j_ + 1);
            return;
        }
    }

    void step5() {
        j_ = b_.size() - 1;
        if (b_.back() == 'e') {
            j_ = b_.size() - 2;
            int m = measure();
            // The final e goes from "mobile", whose stem measures 2, and from "tense", whose stem
            // measures 1 but ends in two consonants. "hope" keeps it, since "hop" passes cvc.
            if (m > 1 || (m == 1 && !cvc(b_.size() - 2))) b_.pop_back();
        }
        j_ = b_.size() - 1;
        // "install" measures 2 and drops an l; "fall" measures 1 and keeps both.
        if (b_.back() == 'l' && double_consonant(b_.size() - 1) && measure() > 1) b_.pop_back();
    }

    std::string b_;
    // Index of the stem's last letter, set by ends or directly by a step that measures without a
    // suffix match.
    std::size_t j_ = 0;
};

}  // namespace

std::string fold_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t cp = decode(text, i, length);
        if (cp < 0x80) {
            out.push_back(cp >= 'A' && cp <= 'Z' ? static_cast<char>(cp + 32) : static_cast<char>(cp));
        } else if (const char* folded = length > 1 ? folded_form(cp) : nullptr) {
            out += folded;
        } else {
            // Takes characters the table lacks as well as broken bytes. The length check above
            // keeps a stray byte 0xE9 from being looked up as "é".
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string stem_word(std::string_view folded_word) {
    // An empty word counts as plain too; run returns it before any step calls b_.back().
    bool plain =
        std::all_of(folded_word.begin(), folded_word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!plain) return std::string(folded_word);
    return Porter(std::string(folded_word)).run();
}

std::vector<std::string> text_words(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t cp = decode(text, i, length);
        if (is_separator(cp)) {
            if (!current.empty()) words.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next word
            // starts.
            current.clear();
        } else {
            current.append(text, i, length);
        }
        i += length;
    }
    // The last word has no separator after it when the text ends in a letter or digit.
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::vector<std::string> folded_words(std::string_view text) {
    auto words = text_words(text);
    for (auto& w : words) w = fold_text(w);
    return words;
}

std::vector<std::string> search_terms(std::string_view text) {
    auto words = folded_words(text);
    for (auto& w : words) w = stem_word(w);
    return words;
}

}  // namespace wexly::assistant
