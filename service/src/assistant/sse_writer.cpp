// The producer runs inside cpp-httplib's chunked content provider: every sink.write is
// one chunk on the socket, so nothing waits in a buffer.
#include "assistant/sse_writer.hpp"

#include <memory>
#include <thread>

#include "http/request_log.hpp"

namespace wexly::assistant {

std::string sse_frame(const nlohmann::json& payload) {
    // Replace rather than throw on invalid UTF-8: a stream already under way cannot
    // turn into an error status any more.
    return "data: " + payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

void stream_events(httplib::Response& response, EventProducer produce, const std::atomic<bool>* stopping,
                   std::chrono::milliseconds token_pace) {
    response.set_header("Cache-Control", "no-cache");
    response.set_header("X-Accel-Buffering", "no");
    auto producer = std::make_shared<EventProducer>(std::move(produce));
    response.set_chunked_content_provider(
        "text/event-stream", [producer, stopping, token_pace](std::size_t, httplib::DataSink& sink) {
            bool connected = true;
            bool tokens_started = false;
            EventSink events = [&](const StreamEvent& event) {
                if (event.kind == StreamEvent::Kind::token) {
                    if (tokens_started && token_pace.count() > 0) std::this_thread::sleep_for(token_pace);
                    tokens_started = true;
                }
                if (!connected || (stopping && stopping->load()) || !sink.is_writable()) {
                    connected = false;
                    return false;
                }
                auto frame = sse_frame(event.to_json());
                connected = sink.write(frame.data(), frame.size());
                return connected;
            };
            try {
                (*producer)(events);
            } catch (const std::exception& failure) {
                log_problem(std::string("assistant stream failed: ") + failure.what());
                events(StreamEvent::error("The assistant could not finish this answer. Please try again."));
            }
            if (connected && sink.is_writable()) {
                connected = sink.write(sse_done_frame.data(), sse_done_frame.size());
            }
            sink.done();
            return connected;
        });
}

}  // namespace wexly::assistant
