// Words as search compares them: case-folded for all of Unicode, accents dropped, English
// endings stemmed, so "Running", "runs" and "RUN" are one term and "CAFÉ" finds "café".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wexly::assistant {

// Case-folded, accent-free UTF-8; bytes that are not valid UTF-8 pass through unchanged.
std::string fold_text(std::string_view text);

// The Porter stem of one folded word ("connections" -> "connect"); words that are not plain
// ASCII letters come back as they are.
std::string stem_word(std::string_view folded_word);

// The words of a text as written, in order, repeats kept: runs of letters and digits of any script.
std::vector<std::string> text_words(std::string_view text);

// The same words, folded.
std::vector<std::string> folded_words(std::string_view text);

// The search terms of a text: its folded words, stemmed.
std::vector<std::string> search_terms(std::string_view text);

}  // namespace wexly::assistant
