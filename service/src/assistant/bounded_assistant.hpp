// Wraps any engine in the assistant's limits: over-long requests get one "error" event
// that says why, and answers end with one at their length limit.
#pragma once

#include <memory>

#include "assistant/assistant.hpp"

namespace wexly::assistant {

class BoundedAssistant : public Assistant {
public:
    explicit BoundedAssistant(std::shared_ptr<Assistant> engine) : engine_(std::move(engine)) {}

    std::chrono::milliseconds token_pace() const override { return engine_->token_pace(); }
    void chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) override;
    void assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                      const EventSink& sink) override;
    void assist_note(const NoteAssistRequest& request, const UserContext& context,
                     const EventSink& sink) override;

private:
    std::shared_ptr<Assistant> engine_;
};

}  // namespace wexly::assistant
