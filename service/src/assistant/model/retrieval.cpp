// The built-in engine's retrieval does the finding; only this file knows that.
#include "assistant/model/retrieval.hpp"

#include "assistant/retrieval.hpp"

namespace wexly::assistant {
namespace {

// Enough for the model to answer from and for a card; more would only crowd the prompt.
constexpr std::size_t kMostTasks = 20;
constexpr std::size_t kMostNotes = 8;
constexpr std::size_t kMostDocuments = 5;

template <typename Record>
std::vector<Record> first(std::vector<Record> records, std::size_t most) {
    if (records.size() > most) records.resize(most);
    return records;
}

}  // namespace

GroundingRecords records_for_question(const ChatRequest& request, const UserContext& context) {
    auto found = retrieve(request, context, kMostTasks);
    return {first(std::move(found.tasks.records), kMostTasks),
            first(std::move(found.notes.records), kMostNotes),
            first(std::move(found.documents.records), kMostDocuments)};
}

}  // namespace wexly::assistant
