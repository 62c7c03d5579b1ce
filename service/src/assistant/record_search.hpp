// Searching records in memory by the conditions of a query: what UserContext does by default,
// and how an indexed search orders the candidates the database found, so both rank alike.
#pragma once

#include "assistant/assistant.hpp"
#include "assistant/relevance.hpp"

namespace wexly::assistant {

// The conditions of a task query other than its words and column.
bool task_fits(const TaskQuery& query, const TaskRecord& task);

std::vector<Field> task_fields(const TaskRecord& task);
std::vector<Field> note_fields(const NoteRecord& note);
std::vector<Field> document_fields(const DocumentRecord& document);

// Keeps the records that hold a query word (only those that hold all, when some do), best first
// and otherwise in the order given, and at most `limit` of them.
template <typename Record, typename Fields>
Matches<Record> keep_relevant(std::vector<Record> records, const std::vector<std::string>& words,
                              std::size_t limit, Fields fields) {
    Matches<Record> out;
    if (words.empty()) {
        out.total = records.size();
        out.all_words = true;
        if (records.size() > limit) records.resize(limit);
        out.records = std::move(records);
        return out;
    }
    const auto terms = query_terms(words);
    std::vector<std::pair<Relevance, Record>> scored;
    for (auto& record : records) {
        auto r = relevance(terms, fields(record));
        if (r.words > 0) scored.emplace_back(r, std::move(record));
    }
    const int all = static_cast<int>(terms.size());
    out.all_words = std::any_of(scored.begin(), scored.end(), [&](auto& s) { return s.first.words == all; });
    if (out.all_words) std::erase_if(scored, [&](auto& s) { return s.first.words < all; });
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    out.total = scored.size();
    for (std::size_t i = 0; i < scored.size() && i < limit; ++i)
        out.records.push_back(std::move(scored[i].second));
    return out;
}

// Best first by the query's words, otherwise in the order given; keeps every record.
template <typename Record, typename Fields>
void order_by_relevance(std::vector<Record>& records, const std::vector<std::string>& words, Fields fields) {
    if (words.empty()) return;
    const auto terms = query_terms(words);
    std::vector<std::pair<Relevance, std::size_t>> scored;
    for (std::size_t i = 0; i < records.size(); ++i)
        scored.emplace_back(relevance(terms, fields(records[i])), i);
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<Record> ordered;
    ordered.reserve(records.size());
    for (auto& [r, i] : scored) ordered.push_back(std::move(records[i]));
    records = std::move(ordered);
}

}  // namespace wexly::assistant
