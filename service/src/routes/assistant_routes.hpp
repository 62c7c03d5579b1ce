// What the routes whose answers come from the assistant engine share.
#pragma once

#include <optional>
#include <string>

#include "assistant/assistant.hpp"
#include "http/sse_writer.hpp"
#include "routes/routes.hpp"

namespace wexly {

// True when the request asks for a streamed answer ("?stream=true").
bool wants_stream(const RequestContext& ctx);

// Streams what `produce` sends, paced for the engine, ending when the service stops.
void stream_answer(RequestContext& ctx, Services& services, const assistant::Assistant& engine,
                   EventProducer produce);

// Answers a request whose text is too long before anything is stored or computed: a streamed
// one with a single "error" event giving `problem` (stream readers show it; they ignore the
// body of a refusal), any other with 422. False when there is no problem.
bool refused_as_over_long(RequestContext& ctx, Services& services, const assistant::Assistant& engine,
                          const std::optional<std::string>& problem, bool stream);

}  // namespace wexly
