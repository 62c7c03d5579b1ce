// With a single handler turn, a stream that waits on its reader or on a model server gives the turn
// back while it waits, so that a short request is still answered at once.
#include <gtest/gtest.h>

#include "assistant/model/model_client.hpp"
#include "bare_server.hpp"
#include "fake_model_server.hpp"
#include "http/sse_writer.hpp"
#include "raw_http_stream.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace wexly {
namespace {

using assistant::EventSink;
using assistant::StreamEvent;
using testing::kBareKeyHeader;

class TurnSharing : public ::testing::Test {
protected:
    TurnSharing() {
        server_.options.turns = 1;
        server_.options.workers = 4;
        server_.router.get(
            "/api/ping",
            [](RequestContext& ctx) {
                ctx.reply_json(200, {{"ok", true}});
            },
            Access::anyone);
    }

    void stream_on(const std::string& path, EventProducer produce) {
        server_.router.post(
            path, [produce](RequestContext& ctx) { stream_events(ctx.response, produce); }, Access::anyone);
    }

    // Within the time a reader would call "at once", with room for a busy machine.
    void expect_ping_answered() {
        testing::RawHttpStream other(server_.port());
        other.get("/api/ping", kBareKeyHeader);
        auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(other.read_until("{\"ok\":true}"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }

    testing::BareServer server_;
};

TEST_F(TurnSharing, AStreamItsReaderDoesNotReadHoldsNoTurn) {
    std::atomic<bool> stopped_producing{false};
    // Far more than the stream may run ahead of its reader: the producer must wait for room.
    stream_on("/api/stream", [&stopped_producing](const EventSink& sink) {
        for (int i = 0; i < 200000 && sink(StreamEvent::token(std::string(20, 'w'))); ++i) {
        }
        stopped_producing = true;
    });
    server_.start();
    testing::RawHttpStream unread(server_.port());
    unread.post("/api/stream", kBareKeyHeader, "{}");
    ASSERT_TRUE(unread.read_until("wwww"));  // under way; from here on never read
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(stopped_producing) << "the producer should be waiting for its reader";
    expect_ping_answered();
}

TEST_F(TurnSharing, AStreamWaitingOnTheModelServerHoldsNoTurn) {
    testing::FakeModelServer fake;
    std::atomic<bool> release{false};
    fake.stream_then(testing::delta_frame("Thinking"), [&release](httplib::DataSink& sink) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sink.write(testing::kDoneFrame.data(), testing::kDoneFrame.size());
        sink.done();
        return true;
    });
    assistant::ModelServer model;
    ASSERT_TRUE(parse_model_server_url(fake.base_url(), model.url));
    assistant::CompletionRequest question;
    question.model = "fake-model";
    question.messages = {{"user", "Think hard"}};
    stream_on("/api/stream", [&model, question](const EventSink& sink) {
        assistant::stream_completion(
            model, question,
            [&sink](std::string_view text) { return sink(StreamEvent::token(std::string(text))); },
            sink.stop_token());
    });
    server_.start();
    testing::RawHttpStream waiting(server_.port());
    waiting.post("/api/stream", kBareKeyHeader, "{}");
    ASSERT_TRUE(waiting.read_until("Thinking"));
    expect_ping_answered();
    release = true;
    ASSERT_TRUE(waiting.read_until("[DONE]"));
}

}  // namespace
}  // namespace wexly
