// One client connection on the event loop: reads each request within its deadlines and
// limits, hands it to a worker, and writes the answer (or streams events) without a worker
// waiting on the socket.
#pragma once

#include "http/event_stream.hpp"
#include "http/fair_work_queue.hpp"
#include "http/http_message.hpp"
#include "http/request_pipeline.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace wexly {

class HttpConnection;

// The open connections, so that stopping the service can close every one of them.
class OpenConnections {
public:
    void add(const std::shared_ptr<HttpConnection>& connection);
    void remove(const HttpConnection* connection);
    // Closes every open connection, each on its own event loop.
    void close_all();

private:
    std::mutex mutex_;
    std::unordered_map<const HttpConnection*, std::weak_ptr<HttpConnection>> open_;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, const RequestPipeline& pipeline,
                   FairWorkQueue& workers, OpenConnections& open);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    // Ends the connection and any stream on it; call on its event loop.
    void close();
    // The same, from any thread.
    void close_on_its_loop();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void wait_for_request();
    void read_head();
    void on_head(boost::beast::error_code error);
    void read_body();
    void on_body(boost::beast::error_code error);
    void hand_to_worker();
    void write_answer(HttpResponse response);
    void start_stream(HttpResponse response, std::chrono::milliseconds token_pace);
    void pump_stream();
    static EventChannel::DirectSend direct_sender(const std::shared_ptr<HttpConnection>& self);
    void watch_for_hangup();
    void stop_watching_for_hangup();
    void after_answer(boost::beast::error_code error);
    void refuse(int status);
    void refuse_for(boost::beast::error_code error);
    void close_after_draining();

    const ConnectionDeadlines& deadlines() const { return pipeline_.options().deadlines; }

    template <class Message>
    void fill_head(Message& message, const HttpResponse& response) const;
    // Sends a complete answer; `holds` keeps what its body points into until it is sent.
    template <class Body>
    void send_answer(const HttpResponse& response, typename Body::value_type body,
                     std::shared_ptr<const void> holds);

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    HttpRequest request_;  // the request being read; its head is known once on_head has run
    unsigned version_ = 11;
    bool keep_alive_ = false;
    bool closed_ = false;
    const RequestPipeline& pipeline_;
    FairWorkQueue& workers_;
    OpenConnections& open_;
    std::string peer_address_;

    // The event stream being sent, if any.
    std::shared_ptr<EventChannel> channel_;
    std::chrono::milliseconds token_pace_{0};
    std::optional<std::chrono::steady_clock::time_point> first_token_at_;
    std::chrono::steady_clock::time_point next_token_at_{};
    boost::asio::steady_timer pace_timer_;
    std::string batch_;
    bool writing_batch_ = false;
};

}  // namespace wexly
