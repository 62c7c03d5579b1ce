// Today the built-in engine's selection does the finding; only this file knows that.
#include "assistant/model/retrieval.hpp"

#include "assistant/chat_selection.hpp"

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
    const auto question = read_in_conversation(request);
    GroundingRecords found;
    const bool any_kind = question.names_a_kind() || question.filters_tasks();
    // Without a kind, only a topic can say which records matter; without either, none do.
    if (!any_kind && question.topic.empty()) return found;
    if (!any_kind || question.tasks || question.breakdown || question.overview || question.filters_tasks())
        found.tasks = first(select_tasks(question, context), kMostTasks);
    if (!any_kind || question.notes) found.notes = first(select_notes(question, context), kMostNotes);
    if (!any_kind || question.knowledge)
        found.documents = first(select_documents(question, context), kMostDocuments);
    return found;
}

}  // namespace wexly::assistant
