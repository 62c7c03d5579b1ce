// The event-stream writer on a real cpp-httplib server, read by a raw socket so the
// test sees each event while the producer is still running.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "assistant/sse_writer.hpp"
#include "raw_http_stream.hpp"

namespace wexly::assistant {
namespace {

class SseServer : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(SseServer, SendsEachEventAsItIsProducedAndEndsWithDone) {
    std::promise<void> release;
    auto released = release.get_future().share();
    server_.Post("/stream", [released](const httplib::Request&, httplib::Response& res) {
        stream_events(res, [released](const EventSink& sink) {
            sink(StreamEvent::token("Hello"));
            released.wait();  // hold the stream open until the test has seen the first event
            sink(StreamEvent::ui("task_list", nlohmann::json::array({{{"id", "t1"}}})));
        });
    });

    testing::RawHttpStream client(port_);
    client.post("/stream", "", "{}");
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
    server_.Post("/stream", [&sent_after_leaving, left](const httplib::Request&, httplib::Response& res) {
        stream_events(res, [&sent_after_leaving, left](const EventSink& sink) {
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
    });

    {
        testing::RawHttpStream client(port_);
        client.post("/stream", "", "{}");
        ASSERT_TRUE(client.read_until("first"));
    }
    client_left.set_value();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_LT(result.get(), 10000);
}

TEST_F(SseServer, StoppingFlagEndsTheStream) {
    std::atomic<bool> stopping{false};
    server_.Post("/stream", [&stopping](const httplib::Request&, httplib::Response& res) {
        stream_events(
            res,
            [&stopping](const EventSink& sink) {
                sink(StreamEvent::token("a"));
                stopping = true;
                EXPECT_FALSE(sink(StreamEvent::token("b")));
            },
            &stopping);
    });
    testing::RawHttpStream client(port_);
    client.post("/stream", "", "{}");
    client.read_to_end();
    EXPECT_NE(client.received().find("\"a\""), std::string::npos);
    EXPECT_EQ(client.received().find("\"b\""), std::string::npos);
}

TEST_F(SseServer, ProducerFailureBecomesAnErrorEvent) {
    server_.Post("/stream", [](const httplib::Request&, httplib::Response& res) {
        stream_events(res, [](const EventSink&) { throw std::runtime_error("disk gone"); });
    });
    testing::RawHttpStream client(port_);
    client.post("/stream", "", "{}");
    client.read_to_end();
    auto body = client.received();
    EXPECT_NE(body.find("\"type\":\"error\""), std::string::npos);
    EXPECT_EQ(body.find("disk gone"), std::string::npos) << "internal errors stay internal";
    EXPECT_NE(body.find("data: [DONE]"), std::string::npos);
}

}  // namespace
}  // namespace wexly::assistant
