// Turns a producer of stream events into frames on an event channel; the connection sends
// them, so the producer never waits on the socket.
#include "http/sse_writer.hpp"

#include "http/event_stream.hpp"
#include "http/request_log.hpp"

#include <memory>

namespace wexly {

std::string sse_frame(const nlohmann::json& payload) {
    // Replace rather than throw on invalid UTF-8: a stream already under way cannot
    // turn into an error status any more.
    return "data: " + payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

void stream_events(HttpResponse& response, EventProducer produce, const std::atomic<bool>* stopping,
                   std::chrono::milliseconds token_pace) {
    using assistant::StreamEvent;
    response.set_header("Content-Type", "text/event-stream");
    response.set_header("Cache-Control", "no-cache");
    response.set_header("X-Accel-Buffering", "no");
    auto source = std::make_shared<EventStreamSource>();
    source->token_pace = token_pace;
    source->produce = [produce = std::move(produce), stopping](EventChannel& channel) {
        bool connected = true;
        std::stop_source reader_gone;
        channel.when_closed([reader_gone]() mutable { reader_gone.request_stop(); });
        assistant::EventSink events(
            [&](const StreamEvent& event) {
                if (!connected || (stopping && stopping->load())) return connected = false;
                connected =
                    channel.push({sse_frame(event.to_json()), event.kind == StreamEvent::Kind::token});
                return connected;
            },
            reader_gone.get_token());
        try {
            produce(events);
        } catch (const std::exception& failure) {
            log_problem(std::string("assistant stream failed: ") + failure.what());
            events(StreamEvent::error("The assistant could not finish this answer. Please try again."));
        }
        if (connected && !(stopping && stopping->load())) channel.push({std::string(sse_done_frame), false});
    };
    response.stream = std::move(source);
}

}  // namespace wexly
