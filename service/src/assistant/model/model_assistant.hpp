// The language-model engine: answers through an OpenAI-compatible server, grounded in the user's
// records, with the cards built by the service from those records. What must be JSON and is not
// falls back to the built-in engine's answer.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "assistant/assistant.hpp"
#include "assistant/model/model_client.hpp"

namespace wexly::assistant {

struct ModelEngineSettings {
    ModelServer server;
    std::string model;
    int max_tokens = 1024;
    // Answers under way at once; each holds a service worker while the model thinks, so the rest
    // of the service must keep workers of its own.
    std::size_t most_at_once = 8;
};

class ModelAssistant : public Assistant {
public:
    ModelAssistant(ModelEngineSettings settings, std::shared_ptr<Assistant> builtin)
        : settings_(std::move(settings)), builtin_(std::move(builtin)) {}

    void chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) override;
    void assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                      const EventSink& sink) override;
    void assist_note(const NoteAssistRequest& request, const UserContext& context,
                     const EventSink& sink) override;

private:
    CompletionRequest completion(std::vector<ModelMessage> messages, const UserContext& context) const;
    // Passes the answer on as token events. False when it did not finish: the fault was sent as
    // an "error" event, or the reader left.
    bool stream_answer(const CompletionRequest& request, const EventSink& sink);
    // The whole answer, for JSON to check before anything is shown; nothing when it did not finish.
    std::optional<std::string> whole_answer(const CompletionRequest& request, const EventSink& sink);

    ModelEngineSettings settings_;
    std::shared_ptr<Assistant> builtin_;
    std::atomic<std::size_t> under_way_{0};
};

}  // namespace wexly::assistant
