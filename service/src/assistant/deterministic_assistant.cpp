// Composes each answer in full, then streams it.
#include "assistant/deterministic_assistant.hpp"

#include "assistant/recommendation_prompt.hpp"
#include "assistant/recommendation_reply.hpp"
#include "assistant/reply.hpp"

namespace wexly::assistant {

void DeterministicAssistant::chat(const ChatRequest& request, const UserContext& context,
                                  const EventSink& sink) {
    // The home screen's prompt asks for a JSON object it parses, not for a conversation.
    if (is_recommendation_prompt(request.message)) {
        stream_reply(recommendation_reply(request.message, context), sink);
        return;
    }
    stream_reply(chat_reply(request, context), sink);
}

void DeterministicAssistant::assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                                          const EventSink& sink) {
    stream_reply(task_reply(request, context), sink);
}

void DeterministicAssistant::assist_note(const NoteAssistRequest& request, const UserContext&,
                                         const EventSink& sink) {
    stream_reply(note_reply(request), sink);
}

}  // namespace wexly::assistant
