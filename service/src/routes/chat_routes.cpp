// Conversations with the assistant: listing, opening, deleting, and asking, either
// streamed as events or answered in one JSON document.
#include "assistant/answer_limits.hpp"
#include "assistant/collected_answer.hpp"
#include "assistant/text_tools.hpp"
#include "errors.hpp"
#include "routes/assistant_routes.hpp"
#include "store/assistant_context.hpp"
#include "store/conversation_repository.hpp"

namespace wexly {
namespace {

// Stores conversations and takes a question through the engine to a stored answer. A message is
// checked for words and length, stored as the user's turn, and then passed on in an Exchange.
// stream_exchange and answer_now both lead to answer_and_store and differ in the sink they give
// it: one sends events to the reader, the other drops them. The handlers end their own leases
// before the engine runs, so a long answer does not hold them. The streaming helpers here also
// serve the other assistant routes.
constexpr std::size_t kTitleCharacters = 50;

// The user's message from a chat body: `content` must have text; `role`, when sent, is "user".
std::string message_content(const JsonBody& body) {
    if (auto role = body.optional_string("role")) require_one_of("role", *role, {"user"});
    auto content = body.required_string("content");
    if (assistant::trim(content).empty()) throw invalid("Field 'content' must not be empty");
    return content;
}

// Turns keep the order in which the repository returned the messages, and carry just role and
// content.
std::vector<assistant::ChatTurn> history_of(const std::vector<MessageRecord>& messages) {
    std::vector<assistant::ChatTurn> turns;
    for (auto& m : messages) turns.push_back({m.role, m.content});
    return turns;
}

// Queries the messages through the repository it is given, so the caller's lease must still be
// held.
nlohmann::json with_messages(ConversationRepository& repo, const ConversationRecord& conversation) {
    auto json = to_json(conversation);
    // Set before the loop so that a conversation without messages shows [] and not a missing
    // field.
    json["messages"] = nlohmann::json::array();
    for (auto& m : repo.messages(conversation.id)) json["messages"].push_back(to_json(m));
    return json;
}

// What it takes to answer one question, held together so that it can be moved into a producer. The
// engine is shared and stays alive with it; services is a plain pointer and must outlive the
// exchange.
struct Exchange {
    std::shared_ptr<assistant::Assistant> engine;
    Services* services;
    std::string user_id;
    // Empty while a new conversation has not been stored yet; it must be filled in before the
    // answer is produced.
    std::string conversation_id;
    // The new message and the turns before it. The history does not include the new message.
    assistant::ChatRequest request;
};

// Both halves are needed for a reply: the stored record comes from message, the ui_components from
// answer.
struct StoredAnswer {
    assistant::CollectedAnswer answer;
    std::optional<MessageRecord> message;  // none when the engine produced no text
};

// Runs the engine and stores the answer. Also when the reader left early: the text it
// produced so far is kept, so a question is never left without its answer.
StoredAnswer answer_and_store(const Exchange& exchange, const assistant::EventSink& sink) {
    assistant::CollectedAnswer answer;
    StoredUserContext context(exchange.services->db, exchange.user_id);
    // The event is collected before it is passed on, so the one at which the reader turns out to
    // be gone still counts towards the stored text. The outer sink's result goes back to the
    // engine, which learns from it whether to continue.
    exchange.engine->chat(exchange.request, context, sink.wrapped([&](const assistant::StreamEvent& event) {
        answer.add(event);
        return sink(event);
    }));
    std::optional<MessageRecord> message;
    // An answer without text is not stored, even if it brought UI components; message then stays
    // empty and the caller decides what that means.
    if (!answer.text.empty()) {
        // Leased after the engine has finished, and just for the insert.
        auto lease = exchange.services->db.acquire();
        message = ConversationRepository(*lease, exchange.user_id)
                      .add_message(exchange.conversation_id, "assistant", answer.text);
    }
    return {std::move(answer), std::move(message)};
}

void stream_exchange(RequestContext& ctx, Services& services, Exchange exchange, bool announce_conversation) {
    // Taken before exchange is moved into the producer. The reference stays valid because the
    // moved shared_ptr still owns the same engine.
    auto& engine = *exchange.engine;
    stream_answer(ctx, services, engine, [exchange = std::move(exchange), announce_conversation](auto& sink) {
        // A new conversation's id goes out first, since the reader cannot know it yet. A false
        // from the sink here or at the status event ends the producer before the engine is
        // started.
        if (announce_conversation &&
            !sink(assistant::StreamEvent::conversation_started(exchange.conversation_id)))
            return;
        if (!sink(assistant::StreamEvent::status_update("loading"))) return;
        answer_and_store(exchange, sink);
    });
}

// The sink accepts and drops events, so the engine is never told to stop early; the caller gets
// the result from what answer_and_store collected.
StoredAnswer answer_now(const Exchange& exchange) {
    return answer_and_store(exchange, [](const assistant::StreamEvent&) { return true; });
}

}  // namespace

// An exact match: "?stream=1" or "?stream=True" counts as not streamed.
bool wants_stream(const RequestContext& ctx) { return ctx.query("stream") == "true"; }

void stream_answer(RequestContext& ctx, Services& services, const assistant::Assistant& engine,
                   EventProducer produce) {
    // The status is fixed before the producer has sent anything, so a failure found later can
    // reach the reader only as an event.
    ctx.response.status = 200;
    stream_events(ctx.response, std::move(produce), &services.stopping, engine.token_pace());
}

bool refused_as_over_long(RequestContext& ctx, Services& services, const assistant::Assistant& engine,
                          const std::optional<std::string>& problem, bool stream) {
    if (!problem) return false;
    // A request that is not streamed leaves by exception here, so for it the function never
    // returns true.
    if (!stream) throw invalid(*problem);
    // The text is copied into the lambda because problem is a reference to the caller's value.
    stream_answer(ctx, services, engine, [problem = *problem](const assistant::EventSink& sink) {
        sink(assistant::StreamEvent::error(problem));
    });
    return true;
}

void register_chat_routes(Router& router, Services& services) {
    const auto engine = services.engine;
    router.listing("/api/chat/conversations", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& c : ConversationRepository(*lease, ctx.user_id()).list()) list.push_back(to_json(c));
        ctx.reply_json(200, list);
    });

    router.get(std::string("/api/chat/conversations/") + kIdSegment, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        ConversationRepository repo(*lease, ctx.user_id());
        auto conversation = repo.find(ctx.param(0));
        if (!conversation) throw not_found("Conversation not found");
        ctx.reply_json(200, with_messages(repo, *conversation));
    });

    router.del(std::string("/api/chat/conversations/") + kIdSegment, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        if (!ConversationRepository(*lease, ctx.user_id()).remove(ctx.param(0)))
            throw not_found("Conversation not found");
        ctx.reply_no_content();
    });

    router.post("/api/chat/conversations", [&services, engine](RequestContext& ctx) {
        auto body = ctx.body();
        bool stream = wants_stream(ctx);
        // Without a message (and not streamed) this only opens an empty conversation.
        if (!stream && !body.has("content")) {
            // A missing title gets the default; a title that is sent must pass the kTitle limit
            // before a connection is leased.
            auto title = body.optional_text("title", kTitle).value_or("New conversation");
            auto lease = services.db.acquire();
            ConversationRepository repo(*lease, ctx.user_id());
            ctx.reply_json(201, with_messages(repo, repo.create(title)));
            return;
        }
        auto content = message_content(body);
        // The id is blank because nothing is stored until the length check has passed. The empty
        // history is right for a first message.
        Exchange exchange{engine, &services, ctx.user_id(), "", {content, {}}};
        if (refused_as_over_long(ctx, services, *engine, assistant::over_long_input(exchange.request),
                                 stream))
            return;
        {
            auto lease = services.db.acquire();
            // The first message also names the conversation: a message longer than 50 characters
            // gives a title cut to that limit, while start is handed the full content as well.
            auto title = assistant::utf8_prefix(content, kTitleCharacters);
            exchange.conversation_id =
                ConversationRepository(*lease, ctx.user_id()).start(title, "user", content).first.id;
        }
        if (stream) {
            stream_exchange(ctx, services, std::move(exchange), true);
            return;
        }
        // The result is not used, as the reply reads the conversation again with its stored
        // messages. An engine that gave no text therefore still leads to a 201, showing the
        // question alone.
        answer_now(exchange);
        auto lease = services.db.acquire();
        ConversationRepository repo(*lease, ctx.user_id());
        ctx.reply_json(201, with_messages(repo, *repo.find(exchange.conversation_id)));
    });

    router.post(std::string("/api/chat/conversations/") + kIdSegment + "/messages",
                [&services, engine](RequestContext& ctx) {
                    auto content = message_content(ctx.body());
                    Exchange exchange{engine, &services, ctx.user_id(), ctx.param(0), {content, {}}};
                    if (refused_as_over_long(ctx, services, *engine,
                                             assistant::over_long_input(exchange.request), wants_stream(ctx)))
                        return;
                    {
                        auto lease = services.db.acquire();
                        ConversationRepository repo(*lease, ctx.user_id());
                        // Read before the new message is added. The other way round, the engine
                        // would get the question twice, once in the history and once as the
                        // message itself.
                        exchange.request.history = history_of(repo.messages(exchange.conversation_id));
                        // This is where an unknown conversation is noticed; the history read above
                        // is not checked.
                        if (!repo.add_message(exchange.conversation_id, "user", content))
                            throw not_found("Conversation not found");
                    }
                    if (wants_stream(ctx)) {
                        // False, because the client named the conversation in the path and needs
                        // no announcement of its id.
                        stream_exchange(ctx, services, std::move(exchange), false);
                        return;
                    }
                    auto stored = answer_now(exchange);
                    // With no text there is no record to reply with. The user's message was stored
                    // earlier and stays.
                    if (!stored.message) throw ApiError(500, "The assistant gave no answer");
                    auto json = to_json(*stored.message);
                    json["ui_components"] = stored.answer.ui_components;
                    ctx.reply_json(201, json);
                });
}

}  // namespace wexly
