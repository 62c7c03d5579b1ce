// A word counts once per field it appears in; its terms must all be there ("e-mail" needs both).
#include "assistant/relevance.hpp"

#include <algorithm>

#include "assistant/search_terms.hpp"

namespace wexly::assistant {

// Scores a record against the words of a question. query_terms prepares the words once, and
// relevance then checks them against the fields of one record at a time. Both sides pass through
// search_terms, so they meet in the same folded, stemmed form.
QueryTerms query_terms(const std::vector<std::string>& words) {
    QueryTerms out;
    for (auto& word : words) {
        auto terms = search_terms(word);
        // A word without terms, such as "?", would match any field, since all_of over nothing is
        // true, and "runs" after "run" would count twice.
        if (!terms.empty() && std::find(out.begin(), out.end(), terms) == out.end())
            out.push_back(std::move(terms));
    }
    return out;
}

Relevance relevance(const QueryTerms& terms, const std::vector<Field>& fields) {
    Relevance r;
    std::vector<std::vector<std::string>> field_terms;
    field_terms.reserve(fields.size());
    for (auto& field : fields) {
        auto found = search_terms(field.text);
        // binary_search below needs the terms sorted.
        std::sort(found.begin(), found.end());
        field_terms.push_back(std::move(found));
    }
    for (auto& word : terms) {
        bool anywhere = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            auto& have = field_terms[i];
            bool here = std::all_of(word.begin(), word.end(), [&](const std::string& t) {
                return std::binary_search(have.begin(), have.end(), t);
            });
            if (here) {
                anywhere = true;
                r.weight += fields[i].weight;
            }
        }
        r.words += anywhere;
    }
    return r;
}

}  // namespace wexly::assistant
