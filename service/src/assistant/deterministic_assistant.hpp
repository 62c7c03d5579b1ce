// The built-in engine: rule-based answers computed from the user's own records,
// streamed word by word at a reading pace. A model-backed engine can replace it
// behind the same Assistant interface.
#pragma once

#include <chrono>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

class DeterministicAssistant : public Assistant {
public:
    explicit DeterministicAssistant(std::chrono::milliseconds word_pause = std::chrono::milliseconds(15))
        : word_pause_(word_pause) {}

    void chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) override;
    void assist_tasks(const TaskAssistRequest& request, const UserContext& context, const EventSink& sink) override;
    void assist_note(const NoteAssistRequest& request, const UserContext& context, const EventSink& sink) override;

private:
    std::chrono::milliseconds word_pause_;
};

}  // namespace wexly::assistant
