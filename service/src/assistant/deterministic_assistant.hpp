// The built-in engine: rule-based answers computed from the user's own records and
// sent word by word. A model-backed engine can replace it behind the same interface.
#pragma once

#include "assistant/assistant.hpp"

namespace wexly::assistant {

class DeterministicAssistant : public Assistant {
public:
    // Answers are ready at once; a short pause between words lets them read like typing.
    std::chrono::milliseconds token_pace() const override { return std::chrono::milliseconds(15); }

    void chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) override;
    void assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                      const EventSink& sink) override;
    void assist_note(const NoteAssistRequest& request, const UserContext& context,
                     const EventSink& sink) override;
};

}  // namespace wexly::assistant
