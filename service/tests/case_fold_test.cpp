// Case folding for searches: every script folds, and text that is not UTF-8 survives unchanged.
#include <gtest/gtest.h>

#include <string>

#include "store/case_fold.hpp"

namespace {

TEST(CaseFold, FoldsEveryScriptOneToOne) {
    struct Case {
        std::string text;
        std::string folded;
    };
    const Case cases[] = {
        {"Über ALLES", "über alles"},
        {"ΣΟΦΊΑ", "σοφία"},            // Greek
        {"ПРИВЕТ Мир", "привет мир"},  // Cyrillic
        {"ǅ Ǆ", "ǆ ǆ"},                // title-case digraph
        {"𐐀", "𐐨"},                    // outside the BMP (Deseret)
        {"ß straße", "ß straße"},      // already folded; no one-to-many expansion
        {"日本語 123 %_", "日本語 123 %_"},
        {"a\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"},                 // stray and cut-off bytes pass through
        {"\xC0\xAF", "\xC0\xAF"},  // an overlong form is not decoded
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        EXPECT_EQ(wexly::fold_case(tc.text), tc.folded);
    }
}

}  // namespace
