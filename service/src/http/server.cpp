// The accept loop and the life cycle: a few event loops, one thread each, share the sockets
// (every read, timer and write of a connection stays on the loop it was accepted onto), handlers
// run on the worker pool, and stop() closes everything and joins.
#include "http/server.hpp"

#include "http/http_connection.hpp"
#include "http/memory_return.hpp"
#include "http/request_log.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wexly {

namespace net = boost::asio;
using net::ip::tcp;

// Often enough that memory is back at its idle size soon after a crowd leaves.
constexpr std::chrono::seconds kMemoryReturnInterval{10};

std::size_t default_event_loops() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

struct HttpServer::Loop {
    explicit Loop(const RequestPipeline& pipeline)
        : workers(pipeline.options().turns, static_cast<std::size_t>(pipeline.options().workers)),
          context(1),
          acceptor(context),
          retry(context),
          memory(context, workers, kMemoryReturnInterval, [&pipeline] { pipeline.release_caches(); }) {
        // The first loop is `context`, run by the thread that calls run(); the others wait for
        // connections with a thread of their own.
        for (std::size_t i = 1; i < default_event_loops(); ++i) {
            auto& extra = more_contexts.emplace_back(std::make_unique<net::io_context>(1));
            keep_running.emplace_back(net::make_work_guard(*extra));
        }
    }

    // Connections go to the loops in turn.
    net::io_context& next_context() {
        const auto pick = next++ % (more_contexts.size() + 1);
        return pick == 0 ? context : *more_contexts[pick - 1];
    }

    void accept(const RequestPipeline& pipeline) {
        acceptor.async_accept(next_context(), [this, &pipeline](boost::system::error_code error,
                                                                tcp::socket socket) {
            if (!acceptor.is_open()) return;
            if (error) {
                // Out of descriptors, say: try again shortly instead of spinning.
                retry.expires_after(std::chrono::milliseconds(50));
                retry.async_wait([this, &pipeline](boost::system::error_code waited) {
                    if (!waited) accept(pipeline);
                });
                return;
            }
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);  // small answers must not wait for a delayed ACK
            std::make_shared<HttpConnection>(std::move(socket), pipeline, workers, open)->start();
            accept(pipeline);
        });
    }

    void close_everything() {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        retry.cancel();
        memory.stop();
        open.close_all();
        // The other loops end once their connections are closed.
        keep_running.clear();
    }

    void start_more_loops() {
        for (auto& extra : more_contexts) threads.emplace_back([&extra] { extra->run(); });
    }

    // Runs what is left on every loop (handlers that finished after their connection closed).
    void finish_loops() {
        for (auto& thread : threads) thread.join();
        threads.clear();
        context.restart();
        context.run();
        for (auto& extra : more_contexts) {
            extra->restart();
            extra->run();
        }
    }

    // Declared first so it outlives the event loop, whose pending handlers may still hold connections.
    OpenConnections open;
    FairWorkQueue workers;
    net::io_context context;
    std::vector<std::unique_ptr<net::io_context>> more_contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_running;
    std::vector<std::thread> threads;
    std::size_t next = 0;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    MemoryReturn memory;
};

HttpServer::HttpServer(ServerOptions options, const Router& router, Authenticator authenticate)
    : pipeline_(std::move(options), router, std::move(authenticate)),
      loop_(std::make_unique<Loop>(pipeline_)) {}

HttpServer::~HttpServer() {
    stop();
    loop_->workers.join();
}

int HttpServer::bind(const std::string& host, int port) {
    std::string where = port == 0 ? host : host + ":" + std::to_string(port);
    std::string failure = port == 0 ? "cannot listen on " + host + " (no free port)"
                                    : "cannot listen on " + where + " (address in use or not available)";
    boost::system::error_code error;
    tcp::resolver resolver(loop_->context);
    auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, error);
    if (error || found.empty()) throw std::runtime_error(failure);
    tcp::endpoint endpoint = *found.begin();
    auto& acceptor = loop_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    // SO_REUSEADDR alone allows a quick restart; SO_REUSEPORT would let a second service share
    // a busy port silently, so it is never set.
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    // A large backlog: a burst of new connections must not wait for SYN retries.
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        throw std::runtime_error(failure);
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    if (loop_->acceptor.is_open()) loop_->accept(pipeline_);
    loop_->memory.start();
    loop_->start_more_loops();
    loop_->context.run();
    // Handlers still running finish; what they post back finds closed connections.
    loop_->workers.join();
    loop_->finish_loops();
}

void HttpServer::stop() {
    net::post(loop_->context, [loop = loop_.get()] { loop->close_everything(); });
}

}  // namespace wexly
