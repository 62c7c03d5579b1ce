// Composes each answer in full, then streams it.
#include "assistant/deterministic_assistant.hpp"

#include "assistant/reply.hpp"

namespace wexly::assistant {

void DeterministicAssistant::chat(const ChatRequest& request, const UserContext& context,
                                  const EventSink& sink) {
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
