// Server-sent events over a chunked HTTP answer: each event is sent the moment it is produced
// (the first second's tokens paced for the word-by-word look), and the stream always ends
// with the [DONE] line.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assistant/stream_event.hpp"
#include "http/http_message.hpp"

namespace wexly {

// "data: {json}" and a blank line.
std::string sse_frame(const nlohmann::json& payload);
inline constexpr std::string_view sse_done_frame = "data: [DONE]\n\n";

// Writes events into the sink. It runs on a worker after the handler has returned, so it
// must own everything it uses.
using EventProducer = std::function<void(const assistant::EventSink&)>;

// Answers `response` as an event stream fed by `produce`. The sink turns false (and the
// producer should stop) once the client is gone or `stopping` becomes true. Token events
// in the first second after the first token are spaced by `token_pace`; later ones go as
// fast as the reader takes them.
void stream_events(HttpResponse& response, EventProducer produce, const std::atomic<bool>* stopping = nullptr,
                   std::chrono::milliseconds token_pace = {});

}  // namespace wexly
