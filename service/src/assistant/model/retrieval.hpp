// The one place the language-model engine asks which of the user's records a request is about;
// what it returns grounds the model's answer and fills the answer's cards.
#pragma once

#include <vector>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

struct GroundingRecords {
    std::vector<TaskRecord> tasks;  // most relevant first
    std::vector<NoteRecord> notes;
    std::vector<DocumentRecord> documents;

    bool empty() const { return tasks.empty() && notes.empty() && documents.empty(); }
};

// The records a chat message, read against the conversation before it, is about. Empty when it
// names no kind of record, no filter and no word that matches one.
GroundingRecords records_for_question(const ChatRequest& request, const UserContext& context);

}  // namespace wexly::assistant
