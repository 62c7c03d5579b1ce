// Checks each request before the engine sees it and counts the tokens it sends.
#include "assistant/bounded_assistant.hpp"

#include "assistant/answer_limits.hpp"

namespace wexly::assistant {
namespace {

// Passes events on until the answer has kMaxAnswerTokens tokens, then says so and stops it.
EventSink capped(const EventSink& sink) {
    return sink.wrapped([sink, tokens = std::size_t{0}](const StreamEvent& event) mutable {
        if (event.kind == StreamEvent::Kind::token && ++tokens > kMaxAnswerTokens) {
            sink(StreamEvent::error(answer_cut_text()));
            return false;
        }
        return sink(event);
    });
}

// Runs the engine unless the request is too long, in which case the reason is the only event.
template <typename Request, typename Run>
void bounded(const Request& request, const EventSink& sink, Run run) {
    if (auto problem = over_long_input(request)) {
        sink(StreamEvent::error(*problem));
        return;
    }
    run(capped(sink));
}

}  // namespace

void BoundedAssistant::chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) {
    bounded(request, sink,
            [&](const EventSink& out) { engine_->chat(within_limits(request), context, out); });
}

void BoundedAssistant::assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                                    const EventSink& sink) {
    bounded(request, sink, [&](const EventSink& out) { engine_->assist_tasks(request, context, out); });
}

void BoundedAssistant::assist_note(const NoteAssistRequest& request, const UserContext& context,
                                   const EventSink& sink) {
    bounded(request, sink,
            [&](const EventSink& out) { engine_->assist_note(within_limits(request), context, out); });
}

}  // namespace wexly::assistant
