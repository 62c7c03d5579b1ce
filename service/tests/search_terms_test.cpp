// How words become search terms: folding for every script, accents, and English stems.
#include <gtest/gtest.h>

#include <tuple>

#include "assistant/search_terms.hpp"

namespace wexly::assistant {
namespace {

// Checks the steps from text to search terms: fold_text lowers case and drops Latin accents,
// stem_word cuts English endings, and search_terms splits and applies both, while text_words only
// splits. Cyrillic and Greek letters keep their marks, and bytes that are not valid UTF-8 come
// back unchanged.
TEST(SearchTerms, FoldsCaseAcrossScriptsAndDropsLatinAccents) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CAFÉ Crème", "cafe creme"},
        {"ОТЧЁТ", "отчёт"},
        {"ΣΟΦΊΑ", "σοφία"},
        {"Straße", "strasse"},
        {"ＡＢＣ", "ａｂｃ"},
        {"Ørsted Ångström", "ørsted angstrom"},
        {"\xff\xfe broken", "\xff\xfe broken"},
    };
    for (auto& [text, folded] : cases) EXPECT_EQ(fold_text(text), folded) << text;
}

TEST(SearchTerms, StemsEnglishEndingsLikeTheIndex) {
    // A stem need not be a word, as "poni" shows. Stemming does not fold, so "café" keeps its
    // accent.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"running", "run"},
        {"runs", "run"},
        {"connections", "connect"},
        {"relational", "relat"},
        {"happiness", "happi"},
        {"ponies", "poni"},
        {"caresses", "caress"},
        {"hopping", "hop"},
        {"generalization", "gener"},
        {"agreed", "agre"},
        {"reports", "report"},
        {"café", "café"},
        {"as", "as"},
    };
    for (auto& [word, stem] : cases) EXPECT_EQ(stem_word(word), stem) << word;
}

TEST(SearchTerms, SplitsAtPunctuationOfAnyScript) {
    // The curly apostrophe splits too, which leaves "s" as a term of its own.
    EXPECT_EQ(search_terms("Running—the café’s “Reports”, 2027!"),
              (std::vector<std::string>{"run", "the", "cafe", "s", "report", "2027"}));
    EXPECT_EQ(text_words("Отчёт для клиента."), (std::vector<std::string>{"Отчёт", "для", "клиента"}));
    EXPECT_TRUE(search_terms(" ... ").empty());
}

}  // namespace
}  // namespace wexly::assistant
