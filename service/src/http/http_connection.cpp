// The read-answer cycle of one connection. Everything here runs on the event loop except
// the handler and the event producer, which run on a worker and post their results back.
#include "http/http_connection.hpp"

#include "http/limits.hpp"
#include "http/request_head.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <array>

#include <sys/socket.h>

namespace wexly {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;

void OpenConnections::add(const std::shared_ptr<HttpConnection>& connection) {
    std::lock_guard lock(mutex_);
    open_[connection.get()] = connection;
}

void OpenConnections::remove(const HttpConnection* connection) {
    std::lock_guard lock(mutex_);
    open_.erase(connection);
}

void OpenConnections::close_all() {
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& [_, weak] : open_)
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
    for (auto& connection : open) connection->close_on_its_loop();
}

HttpConnection::HttpConnection(net::ip::tcp::socket socket, const RequestPipeline& pipeline,
                               FairWorkQueue& workers, OpenConnections& open)
    : stream_(std::move(socket)),
      buffer_(64 * 1024),
      pipeline_(pipeline),
      workers_(workers),
      open_(open),
      pace_timer_(stream_.get_executor()) {
    beast::error_code ignored;
    peer_address_ = stream_.socket().remote_endpoint(ignored).address().to_string();
}

HttpConnection::~HttpConnection() { open_.remove(this); }

void HttpConnection::close_on_its_loop() {
    net::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
}

void HttpConnection::start() {
    open_.add(shared_from_this());
    wait_for_request();
}

void HttpConnection::close() {
    if (closed_) return;
    closed_ = true;
    if (channel_) channel_->close();
    pace_timer_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

// An idle keep-alive connection costs a socket and a little memory, never a thread.
void HttpConnection::wait_for_request() {
    if (closed_) return;
    if (buffer_.size() > 0) return read_head();  // a pipelined request is already here
    stream_.expires_after(deadlines().idle);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                if (error) return self->close();
                                self->buffer_.commit(n);
                                self->read_head();
                            });
}

// One deadline for the whole head, however slowly it trickles in.
void HttpConnection::read_head() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
    // The route, which decides the body's limit, is known only once the head is read; the head's
    // declared length is checked against it then.
    parser_->body_limit(kMaxUploadBodyBytes);
    request_ = HttpRequest{};
    request_.client_address = peer_address_;
    request_.received_at = std::chrono::steady_clock::now();
    stream_.expires_after(deadlines().head);
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_head(error); });
}

void HttpConnection::on_head(beast::error_code error) {
    if (error) return refuse_for(error);
    const auto& head = parser_->get();
    version_ = head.version();
    keep_alive_ = head.keep_alive();
    if (auto refusal = take_head(head, request_)) return refuse(*refusal);
    auto body_limit = pipeline_.body_limit(request_);
    if (auto length = parser_->content_length(); length && *length > body_limit) return refuse(413);
    parser_->body_limit(body_limit);  // a chunked body is counted as it comes
    if (parser_->is_done()) return hand_to_worker();
    if (beast::iequals(head[bhttp::field::expect], "100-continue")) {
        auto interim =
            std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, version_);
        stream_.expires_after(deadlines().write);
        bhttp::async_write(stream_, *interim,
                           [self = shared_from_this(), interim](beast::error_code error, std::size_t) {
                               if (error) return self->close();
                               self->read_body();
                           });
        return;
    }
    read_body();
}

void HttpConnection::read_body() {
    stream_.expires_after(deadlines().body);
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_body(error); });
}

void HttpConnection::on_body(beast::error_code error) {
    if (error) return refuse_for(error);
    request_.body = std::move(parser_->get().body());
    hand_to_worker();
}

void HttpConnection::hand_to_worker() {
    parser_.reset();
    stream_.expires_never();  // nothing is read or written while the handler runs
    auto request = std::make_shared<HttpRequest>(std::move(request_));
    // Made here, before the handler runs, so that close() can always release a producer.
    channel_ = std::make_shared<EventChannel>();
    // Taken in turn with other clients' requests: the credentials name the client, else its address.
    auto client = request->header("Authorization");
    if (client.empty()) client = peer_address_;
    workers_.post(client, [self = shared_from_this(), request, channel = channel_] {
        // A client that left while its request waited for a worker gets nothing: a crowd that
        // connects, asks and drops must not cost a worker per request it never reads.
        if (channel->closed()) return;
        HttpResponse response = self->pipeline_.answer(*request);
        auto loop = self->stream_.get_executor();
        if (!response.stream) {
            net::post(loop, [self, response = std::move(response)]() mutable {
                self->write_answer(std::move(response));
            });
            return;
        }
        // The producer runs here; the connection sends what it yields at the reader's pace.
        auto source = std::move(response.stream);
        net::post(loop, [self, response = std::move(response), pace = source->token_pace]() mutable {
            self->start_stream(std::move(response), pace);
        });
        if (source->attach) return source->attach(channel);
        source->produce(*channel);
        channel->finish();
    });
    watch_for_hangup();
}

template <class Message>
void HttpConnection::fill_head(Message& message, const HttpResponse& response) const {
    message.version(version_);
    message.result(static_cast<unsigned>(response.status));
    for (const auto& [name, value] : response.headers.all()) message.insert(name, value);
    message.keep_alive(keep_alive_);
}

void HttpConnection::write_answer(HttpResponse response) {
    channel_.reset();
    if (closed_) return;
    stop_watching_for_hangup();
    if (response.shared_body) {
        const auto& shared = *response.shared_body;
        return send_answer<bhttp::span_body<const char>>(response, {shared.data(), shared.size()},
                                                         std::move(response.shared_body));
    }
    send_answer<bhttp::string_body>(response, std::move(response.body), nullptr);
}

template <class Body>
void HttpConnection::send_answer(const HttpResponse& response, typename Body::value_type body,
                                 std::shared_ptr<const void> holds) {
    auto message = std::make_shared<bhttp::response<Body>>();
    fill_head(*message, response);
    message->body() = std::move(body);
    // An answer to HEAD carries the length of the body it leaves out.
    if (!response.has_header("Content-Length")) message->prepare_payload();
    stream_.expires_after(deadlines().write);
    bhttp::async_write(stream_, *message,
                       [self = shared_from_this(), message, holds](beast::error_code error, std::size_t) {
                           self->after_answer(error);
                       });
}

void HttpConnection::after_answer(beast::error_code error) {
    if (error || closed_) return close();
    if (!keep_alive_) {
        beast::error_code ignored;
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kDrainBeforeClose);
        return close_after_draining();
    }
    wait_for_request();
}

void HttpConnection::start_stream(HttpResponse response, std::chrono::milliseconds token_pace) {
    if (closed_) return;
    token_pace_ = token_pace;
    first_token_at_.reset();
    auto head = std::make_shared<bhttp::response<bhttp::empty_body>>();
    fill_head(*head, response);
    head->chunked(true);
    auto serializer = std::make_shared<bhttp::response_serializer<bhttp::empty_body>>(*head);
    stream_.expires_after(deadlines().write);
    bhttp::async_write_header(
        stream_, *serializer,
        [self = shared_from_this(), head, serializer](beast::error_code error, std::size_t) {
            if (error) return self->close();
            // The channel keeps the connection alive while it waits for the
            // producer; closing or draining the channel lets go of it.
            self->channel_->listen([self, loop = self->stream_.get_executor()] {
                net::post(loop, [self] { self->pump_stream(); });
            });
            if (self->token_pace_.count() == 0) self->channel_->send_directly_when_idle(direct_sender(self));
        });
}

// Nothing is read while a request waits for its worker or its answer streams, so a client that
// leaves would be noticed only at the next write. The queue must hear it before the request's
// turn comes, and a producer waiting on a slow source (a model server) at once.
void HttpConnection::watch_for_hangup() {
    stream_.socket().async_wait(net::socket_base::wait_read,
                                [self = shared_from_this(), watched = channel_](beast::error_code error) {
                                    if (error || self->closed_ || self->channel_ != watched)
                                        return;  // the answer ended first
                                    beast::error_code ignored;
                                    // Readable with nothing to read: the client closed or reset the
                                    // connection. Bytes to read are a pipelined request, which waits in the
                                    // socket until this answer is sent.
                                    if (self->stream_.socket().available(ignored) == 0) self->close();
                                });
}

// Call before the next read or write on the socket.
void HttpConnection::stop_watching_for_hangup() {
    beast::error_code ignored;
    stream_.socket().cancel(ignored);
}

// Writes from the producer's thread while the loop has nothing to send. The channel calls it
// under its lock and forgets it when closed, and the connection closes its channel before its
// socket, so the socket it writes to is always this connection's.
EventChannel::DirectSend HttpConnection::direct_sender(const std::shared_ptr<HttpConnection>& self) {
    return [self](std::string_view bytes) -> std::size_t {
        const auto sent = ::send(self->stream_.socket().native_handle(), bytes.data(), bytes.size(),
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        // Errors are left for the loop's next write on this socket to meet and close on.
        return sent > 0 ? static_cast<std::size_t>(sent) : 0;
    };
}

// Sends what the producer has queued: during the first second after the first token one
// token at a time, paced; after that every waiting event in one chunk.
void HttpConnection::pump_stream() {
    if (closed_ || !channel_ || writing_batch_) return;
    if (channel_->drained()) {
        channel_->close();
        channel_.reset();
        stop_watching_for_hangup();  // no write is under way here
        stream_.expires_after(deadlines().write);
        net::async_write(
            stream_, bhttp::make_chunk_last(),
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->after_answer(error); });
        return;
    }
    auto now = std::chrono::steady_clock::now();
    bool pacing = token_pace_.count() > 0 && (!first_token_at_ || now < *first_token_at_ + kPacedStart);
    if (pacing && first_token_at_ && now < next_token_at_ && channel_->next_is_token()) {
        pace_timer_.expires_at(next_token_at_);
        pace_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) self->pump_stream();
        });
        return;
    }
    bool had_token = false;
    batch_ = channel_->take(!pacing, had_token);
    if (batch_.empty()) {
        if (channel_->drained()) pump_stream();
        return;  // the channel wakes us when the producer adds more
    }
    if (had_token) {
        if (!first_token_at_) first_token_at_ = now;
        next_token_at_ = now + token_pace_;
    }
    writing_batch_ = true;
    stream_.expires_after(deadlines().write);
    net::async_write(stream_, net::buffer(batch_),
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->writing_batch_ = false;
                         if (error) return self->close();
                         self->pump_stream();
                     });
}

void HttpConnection::refuse_for(beast::error_code error) {
    if (error == bhttp::error::header_limit) return refuse(431);
    if (error == bhttp::error::body_limit) return refuse(413);
    bool malformed = error.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
                     error != bhttp::error::end_of_stream && error != bhttp::error::partial_message;
    if (malformed) return refuse(400);
    close();  // time-outs, resets and clients that left: nobody is waiting for an answer
}

// Answers at once and closes; the rest of what the client sends is read and dropped for a
// short while, so that it sees the answer instead of a reset.
void HttpConnection::refuse(int status) {
    parser_.reset();
    keep_alive_ = false;
    HttpResponse response = pipeline_.refusal(request_, status);
    write_answer(std::move(response));
}

void HttpConnection::close_after_draining() {
    auto scratch = std::make_shared<std::array<char, 16 * 1024>>();
    stream_.async_read_some(net::buffer(*scratch),
                            [self = shared_from_this(), scratch](beast::error_code error, std::size_t) {
                                if (error) return self->close();
                                self->close_after_draining();
                            });
}

}  // namespace wexly
