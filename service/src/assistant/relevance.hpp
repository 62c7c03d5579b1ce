// How well a record answers the words of a question: the one ranking rule every search of the
// user's records follows, whether the records were found in memory or through the database index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wexly::assistant {

// The stemmed, folded search terms of each question word; a word such as "e-mail" may give two.
using QueryTerms = std::vector<std::vector<std::string>>;
QueryTerms query_terms(const std::vector<std::string>& words);

struct Field {
    std::string_view text;
    int weight;  // a title weighs more than a body
};

struct Relevance {
    int words = 0;   // question words the record holds
    int weight = 0;  // summed over the fields they are in
    auto operator<=>(const Relevance&) const = default;
};

Relevance relevance(const QueryTerms& terms, const std::vector<Field>& fields);

}  // namespace wexly::assistant
