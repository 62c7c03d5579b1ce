// The event-stream writer on the real HTTP server, read by a raw socket so the test sees
// each event while the producer is still running.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "bare_server.hpp"
#include "http/sse_writer.hpp"
#include "raw_http_stream.hpp"

namespace wexly {
namespace {

using assistant::EventSink;
using assistant::StreamEvent;

using testing::kBareKeyHeader;

class SseServer : public ::testing::Test {
protected:
    void stream_on(const std::string& path, EventProducer produce,
                   const std::atomic<bool>* stopping = nullptr, std::chrono::milliseconds pace = {}) {
        server_.router.post(
            path,
            [produce, stopping, pace](RequestContext& ctx) {
                stream_events(ctx.response, produce, stopping, pace);
            },
            Access::anyone);
    }
    // Call after the routes are in place.
    void start(int workers = 4) {
        server_.options.workers = workers;
        server_.start();
        port_ = server_.port();
    }

    testing::BareServer server_;
    int port_ = 0;
};

TEST_F(SseServer, SendsEachEventAsItIsProducedAndEndsWithDone) {
    std::promise<void> release;
    auto released = release.get_future().share();
    stream_on("/api/stream", [released](const EventSink& sink) {
        sink(StreamEvent::token("Hello"));
        released.wait();  // hold the stream open until the test has seen the first event
        sink(StreamEvent::ui("task_list", nlohmann::json::array({{{"id", "t1"}}})));
    });
    start();

    testing::RawHttpStream client(port_);
    client.post("/api/stream", kBareKeyHeader, "{}");
    ASSERT_TRUE(client.read_until("data: {\"content\":\"Hello\",\"type\":\"token\"}\n\n"));
    EXPECT_EQ(client.received().find("[DONE]"), std::string::npos) << "the stream is still open";

    release.set_value();
    client.read_to_end();
    const auto& raw = client.received();
    auto head_end = raw.find("\r\n\r\n");
    ASSERT_NE(head_end, std::string::npos);
    auto head = raw.substr(0, head_end);
    EXPECT_NE(head.find("Content-Type: text/event-stream"), std::string::npos) << head;
    EXPECT_NE(head.find("Transfer-Encoding: chunked"), std::string::npos) << head;
    EXPECT_EQ(testing::dechunk(raw.substr(head_end + 4)),
              "data: {\"content\":\"Hello\",\"type\":\"token\"}\n\n"
              "data: {\"component\":\"task_list\",\"data\":[{\"id\":\"t1\"}],\"type\":\"ui\"}\n\n"
              "data: [DONE]\n\n");
}

TEST_F(SseServer, ProducerStopsWhenTheClientLeaves) {
    std::promise<int> sent_after_leaving;
    auto result = sent_after_leaving.get_future();
    std::promise<void> client_left;
    auto left = client_left.get_future().share();
    stream_on("/api/stream", [&sent_after_leaving, left](const EventSink& sink) {
        sink(StreamEvent::token("first"));
        left.wait();
        int accepted = 0;
        // A closed socket is noticed within a few writes; never loop forever.
        for (int i = 0; i < 10000 && sink(StreamEvent::token("more ")); ++i) {
            ++accepted;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sent_after_leaving.set_value(accepted);
    });
    start();
    {
        testing::RawHttpStream client(port_);
        client.post("/api/stream", kBareKeyHeader, "{}");
        ASSERT_TRUE(client.read_until("first"));
    }
    client_left.set_value();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_LT(result.get(), 10000);
}

TEST_F(SseServer, StoppingFlagEndsTheStream) {
    std::atomic<bool> stopping{false};
    stream_on(
        "/api/stream",
        [&stopping](const EventSink& sink) {
            sink(StreamEvent::token("a"));
            stopping = true;
            EXPECT_FALSE(sink(StreamEvent::token("b")));
        },
        &stopping);
    start();
    testing::RawHttpStream client(port_);
    client.post("/api/stream", kBareKeyHeader, "{}");
    client.read_to_end();
    EXPECT_NE(client.received().find("\"a\""), std::string::npos);
    EXPECT_EQ(client.received().find("\"b\""), std::string::npos);
}

TEST_F(SseServer, ProducerFailureBecomesAnErrorEvent) {
    stream_on("/api/stream", [](const EventSink&) { throw std::runtime_error("disk gone"); });
    start();
    testing::RawHttpStream client(port_);
    client.post("/api/stream", kBareKeyHeader, "{}");
    client.read_to_end();
    auto body = client.received();
    EXPECT_NE(body.find("\"type\":\"error\""), std::string::npos);
    EXPECT_EQ(body.find("disk gone"), std::string::npos) << "internal errors stay internal";
    EXPECT_NE(body.find("data: [DONE]"), std::string::npos);
}

// Streams nobody reads hold no worker: with a single worker, a plain request still gets its
// answer while three answers far larger than the socket buffers sit unread.
TEST_F(SseServer, UnreadStreamsLeaveTheWorkersFree) {
    stream_on("/api/stream", [](const EventSink& sink) {
        for (int i = 0; i < 15000 && sink(StreamEvent::token(std::string(20, 'w'))); ++i) {
        }
    });
    server_.router.get(
        "/api/ping",
        [](RequestContext& ctx) {
            ctx.reply_json(200, {{"ok", true}});
        },
        Access::anyone);
    start(1);
    std::vector<std::unique_ptr<testing::RawHttpStream>> unread;
    for (int i = 0; i < 3; ++i) {
        unread.push_back(std::make_unique<testing::RawHttpStream>(port_));
        unread.back()->post("/api/stream", kBareKeyHeader, "{}");
        ASSERT_TRUE(unread.back()->read_until("wwww"));  // under way; from here on never read
    }
    testing::RawHttpStream other(port_);
    other.get("/api/ping", kBareKeyHeader);
    other.read_to_end();
    auto answer = testing::first_answer(other.received());
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "{\"ok\":true}");
}

// An unpaced stream writes straight to the socket while it can; once a reader falls behind, the
// rest queues behind whatever part of a chunk the socket did not take. Read late, the answer is
// still every event once, in order, in well-formed chunks.
TEST_F(SseServer, AReaderThatFallsBehindGetsEveryEventInOrder) {
    constexpr int kTokens = 12000;
    const std::string filler(1000, 'w');
    // Slower than the connection writes, so that it finds the connection idle and writes itself.
    stream_on("/api/stream", [filler](const EventSink& sink) {
        for (int i = 0; i < kTokens && sink(StreamEvent::token(std::to_string(i) + filler)); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    });
    start();
    testing::RawHttpStream client(port_);
    client.post("/api/stream", kBareKeyHeader, "{}");
    ASSERT_TRUE(client.read_until("\"0w"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the socket's buffers fill
    client.read_to_end();
    const auto payloads = testing::sse_payloads(
        testing::dechunk(client.received().substr(client.received().find("\r\n\r\n") + 4)));
    ASSERT_EQ(payloads.size(), static_cast<std::size_t>(kTokens + 1));
    for (int i = 0; i < kTokens; ++i)
        ASSERT_EQ(payloads[i], "{\"content\":\"" + std::to_string(i) + filler + "\",\"type\":\"token\"}")
            << i;
    EXPECT_EQ(payloads.back(), "[DONE]");
}

// The first second's tokens go one per chunk, for the word-by-word look; the rest are not held
// back, so a long answer ends in far fewer chunks than it has tokens.
TEST_F(SseServer, TokensArePacedOnlyAtTheStart) {
    constexpr int kTokens = 400;
    stream_on(
        "/api/stream",
        [](const EventSink& sink) {
            for (int i = 0; i < kTokens; ++i) sink(StreamEvent::token("word "));
        },
        nullptr, std::chrono::milliseconds(15));
    start();
    testing::RawHttpStream client(port_);
    client.post("/api/stream", kBareKeyHeader, "{}");
    client.read_to_end();
    auto body = client.received().substr(client.received().find("\r\n\r\n") + 4);
    auto chunks = testing::chunks_of(body);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(testing::sse_payloads(chunks[0]).size(), 1u);
    EXPECT_EQ(testing::sse_payloads(chunks[1]).size(), 1u);
    EXPECT_LT(chunks.size(), static_cast<std::size_t>(kTokens / 2));
    EXPECT_EQ(testing::sse_payloads(testing::dechunk(body)).size(), static_cast<std::size_t>(kTokens + 1));
}

}  // namespace
}  // namespace wexly
