// Server-sent events over a chunked HTTP response: each event is written and sent the
// moment it is produced, and the stream always ends with the [DONE] line.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "assistant/stream_event.hpp"

namespace wexly::assistant {

// "data: {json}" and a blank line.
std::string sse_frame(const nlohmann::json& payload);
inline constexpr std::string_view sse_done_frame = "data: [DONE]\n\n";

// Writes events into the sink. It runs on the worker thread after the handler has
// returned, so it must own everything it uses.
using EventProducer = std::function<void(const EventSink&)>;

// Answers `response` as an event stream fed by `produce`. The sink turns false (and
// the producer should stop) once the client is gone or `stopping` becomes true.
// Token events after the first are spaced by `token_pace`.
void stream_events(httplib::Response& response, EventProducer produce, const std::atomic<bool>* stopping = nullptr,
                   std::chrono::milliseconds token_pace = {});

}  // namespace wexly::assistant
