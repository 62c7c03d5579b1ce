// The task board's and the note editor's assistant requests, always answered by the
// shared engine; the task board's is streamed without asking, the note editor's on
// "?stream=true" and otherwise answered in one JSON document.
#include "assistant/answer_limits.hpp"
#include "assistant/collected_answer.hpp"
#include "assistant/text_tools.hpp"
#include "errors.hpp"
#include "routes/assistant_routes.hpp"
#include "store/assistant_context.hpp"

namespace wexly {
namespace {

using assistant::NoteAssistRequest;
using assistant::TaskAssistRequest;

// Turns the bodies of two assist requests into engine requests and chooses how the answer travels
// back. Both handlers read the action name first, because it decides whether a prompt is required,
// and build the user's stored context before the engine runs. The task handler hands its work to
// stream_answer straight away; the note handler first has the length of its input checked, then
// streams or collects events into one document. Engine, context and request are captured by value
// in the producers, so these do not depend on the handler's locals.
TaskAssistRequest::Action task_action(const std::string& name) {
    require_one_of("action", name, {"breakdown", "prioritize", "summarize", "chat"});
    if (name == "breakdown") return TaskAssistRequest::Action::breakdown;
    if (name == "prioritize") return TaskAssistRequest::Action::prioritize;
    if (name == "summarize") return TaskAssistRequest::Action::summarize;
    return TaskAssistRequest::Action::chat;
}

// As in task_action, the last name has no test of its own: a name added to the list without a
// branch here would be treated as "custom".
NoteAssistRequest::Action note_action(const std::string& name) {
    require_one_of("action", name, {"summarize", "extract_actions", "rewrite", "custom"});
    if (name == "summarize") return NoteAssistRequest::Action::summarize;
    if (name == "extract_actions") return NoteAssistRequest::Action::extract_actions;
    if (name == "rewrite") return NoteAssistRequest::Action::rewrite;
    return NoteAssistRequest::Action::custom;
}

// A prompt that must carry words, not only blanks.
std::string required_text(const JsonBody& body, const char* field) {
    auto value = body.required_string(field);
    // Trimming serves the test alone. The value is returned as sent, so "  hi " keeps its blanks
    // while "   " is refused.
    if (assistant::trim(value).empty()) throw invalid(std::string("Field '") + field + "' must not be empty");
    return value;
}

}  // namespace

void register_assist_routes(Router& router, Services& services) {
    const auto engine = services.engine;
    router.post("/api/tasks/ai/assist", [&services, engine](RequestContext& ctx) {
        auto body = ctx.body();
        TaskAssistRequest request;
        request.action = task_action(body.required_string("action"));
        auto context = std::make_shared<StoredUserContext>(services.db, ctx.user_id());
        if (auto task_id = body.optional_string("task_id")) {
            // An id that finds no task ends the request here, before the engine is involved.
            // Without a task_id, request.task stays unset.
            request.task = context->task(*task_id);
            if (!request.task) throw not_found("Task not found");
        }
        if (request.action == TaskAssistRequest::Action::chat) {
            request.prompt = required_text(body, "prompt");
        } else {
            // The other three actions work without a prompt, so a missing one becomes empty text
            // instead of an error.
            request.prompt = body.optional_string("prompt").value_or("");
        }
        // The shared pointers keep engine and context alive for as long as the producer exists,
        // whatever happens to the handler's own copies.
        stream_answer(ctx, services, *engine, [engine, context, request](const assistant::EventSink& sink) {
            engine->assist_tasks(request, *context, sink);
        });
    });

    router.post("/api/notes/ai/assist", [&services, engine](RequestContext& ctx) {
        auto body = ctx.body();
        NoteAssistRequest request;
        request.action = note_action(body.required_string("action"));
        request.content = body.required_string("content");
        request.selected_text = body.optional_string("selected_text").value_or("");
        if (request.action == NoteAssistRequest::Action::custom) {
            request.custom_prompt = required_text(body, "custom_prompt");
        }
        // True means the error event has already been set up as the reply, so the handler must
        // return without writing another. An over-long request that is not streamed leaves by
        // exception instead.
        if (refused_as_over_long(ctx, services, *engine, assistant::over_long_input(request),
                                 wants_stream(ctx)))
            return;
        auto context = std::make_shared<StoredUserContext>(services.db, ctx.user_id());
        if (wants_stream(ctx)) {
            stream_answer(ctx, services, *engine,
                          [engine, context, request](const assistant::EventSink& sink) {
                              engine->assist_note(request, *context, sink);
                          });
            return;
        }
        assistant::CollectedAnswer answer;
        // Returning true asks the engine to go on. The answer is read right after this call, so
        // its events must have been delivered by the time assist_note returns.
        engine->assist_note(request, *context, [&](const assistant::StreamEvent& event) {
            answer.add(event);
            return true;
        });
        ctx.reply_json(200, {{"content", answer.text}, {"ui_components", answer.ui_components}});
    });
}

}  // namespace wexly
