// Small text helpers the deterministic engine builds its answers with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexly::assistant {

std::string lower_ascii(std::string_view text);
bool contains_any(std::string_view haystack_lower, std::initializer_list<std::string_view> needles);
// Like contains_any, but a phrase counts only as whole words: "insurgent" holds no "urgent".
bool contains_any_phrase(std::string_view haystack_lower, std::initializer_list<std::string_view> phrases);

// Meaningful lower-cased words of a text (three letters or more, common words dropped).
std::vector<std::string> keywords(std::string_view text);

// Splits a text into stream tokens: each is one word with the white space that follows
// it, so joining the tokens gives back the text exactly.
std::vector<std::string> word_tokens(std::string_view text);

// The first `max_chars` characters of UTF-8 text, never cutting a character in two.
std::string utf8_prefix(std::string_view text, std::size_t max_chars);

// Sentences of a paragraph-ish text, trimmed, in order.
std::vector<std::string> sentences(std::string_view text);

std::string trim(std::string_view text);
std::size_t word_count(std::string_view text);
std::string capitalize_first(std::string text);

}  // namespace wexly::assistant
