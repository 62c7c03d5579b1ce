// Finds the user's records a chat message is about, ranked best first: the grounding any engine
// shares. A follow-up ("which of those are urgent?") is read against the conversation's earlier
// messages, so it narrows the records of the answer before it.
#pragma once

#include <cstddef>

#include "assistant/assistant.hpp"
#include "assistant/chat_question.hpp"

namespace wexly::assistant {

struct Retrieved {
    ChatQuestion question;      // how the message was read; the kinds it is about are set
    Matches<TaskRecord> tasks;  // for a breakdown, the one task to break down
    Matches<NoteRecord> notes;
    Matches<DocumentRecord> documents;

    bool found_nothing() const { return tasks.total + notes.total + documents.total == 0; }
};

// At most `limit` records of each kind the question is about, with the count of all matches.
// Only the context's user's records are ever read.
Retrieved retrieve(const ChatRequest& request, const UserContext& context, std::size_t limit = 10);

// The task search a question asks for, with its dates worked out from `today`.
TaskQuery task_query(const ChatQuestion& question, const std::string& today, std::size_t limit);

}  // namespace wexly::assistant
