// Routes whose answers come from the assistant; they share one engine.
#pragma once

#include <memory>

#include "assistant/assistant.hpp"
#include "http/sse_writer.hpp"
#include "routes/routes.hpp"

namespace wexly {

void register_conversation_routes(Router& router, Services& services, std::shared_ptr<assistant::Assistant> engine);
void register_assist_routes(Router& router, Services& services, std::shared_ptr<assistant::Assistant> engine);

// True when the request asks for a streamed answer ("?stream=true").
bool wants_stream(const RequestContext& ctx);

// Streams what `produce` sends, paced for the engine, ending when the service stops.
void stream_answer(RequestContext& ctx, Services& services, const assistant::Assistant& engine,
                   EventProducer produce);

}  // namespace wexly
