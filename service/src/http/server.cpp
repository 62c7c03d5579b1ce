// Wires the middleware around cpp-httplib. Every request goes through dispatch(), so 404, 405
// and error answers have one shape.
#include "http/server.hpp"

#include "auth/tokens.hpp"
#include "errors.hpp"
#include "http/error_mapper.hpp"
#include "http/request_log.hpp"

#include <sys/socket.h>

#include <stdexcept>

namespace wexly {

namespace {

bool is_api_path(const std::string& path) { return path == "/api" || path.rfind("/api/", 0) == 0; }

std::optional<std::string> bearer_token(const httplib::Request& request) {
    std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    if (header.size() <= scheme.size() || !std::equal(scheme.begin(), scheme.end(), header.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
        return std::nullopt;
    return header.substr(scheme.size());
}

}  // namespace

HttpServer::HttpServer(ServerOptions options, const Router& router, Authenticator authenticate)
    : options_(std::move(options)),
      cors_(options_.allowed_origins),
      router_(router),
      authenticate_(std::move(authenticate)),
      server_(std::make_unique<httplib::Server>()) {
    int workers = options_.workers;
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    // The library's default adds SO_REUSEPORT, which would let a second service share a busy
    // port silently; SO_REUSEADDR alone still allows a quick restart.
    server_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listen_socket_ = sock;
    });
    server_->set_tcp_nodelay(true);  // small answers must not wait for the peer's delayed ACK
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_keep_alive_max_count(1000);
    server_->set_read_timeout(30, 0);

    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        mark_request_start();
        cors_.apply(request, response);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handle = [this](const httplib::Request& request, httplib::Response& response) { dispatch(request, response); };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Patch(".*", handle);
    server_->Delete(".*", handle);
    server_->Options(".*", [this](const httplib::Request& request, httplib::Response& response) {
        cors_.answer_preflight(request, response);
    });
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            return fill_empty_error(response) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
        }));
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        write_exception(response, error);
    });
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        log_request(request, response);
    });
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& host, int port) {
    int bound = port;
    if (port == 0) {
        bound = server_->bind_to_any_port(host);
        if (bound <= 0) throw std::runtime_error("cannot listen on " + host + " (no free port)");
    } else if (!server_->bind_to_port(host, port)) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                                 " (address in use or not available)");
    }
    // The library listens with a backlog of 5; a burst of new connections would then wait
    // for SYN retries (1 s, 3 s). Listening again on the same socket raises the backlog.
    if (listen_socket_ >= 0) ::listen(listen_socket_, SOMAXCONN);
    return bound;
}

void HttpServer::run() { server_->listen_after_bind(); }

void HttpServer::stop() {
    if (server_) server_->stop();
}

void HttpServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    try {
        if (is_api_path(request.path)) {
            dispatch_api(request, response);
        } else if (request.method == "GET" && options_.site && options_.site->serve(request, response)) {
            // served by the site
        } else {
            write_error(response, 404, "Not found");
        }
    } catch (...) {
        write_exception(response, std::current_exception());
    }
}

void HttpServer::dispatch_api(const httplib::Request& request, httplib::Response& response) {
    if (!secrets_equal(request.get_header_value("X-API-Key"), options_.api_key))
        throw unauthorized("Invalid API key");
    auto lookup = router_.find(request.method, request.path);
    if (!lookup.route) {
        if (lookup.path_known) throw ApiError(405, "Method not allowed");
        throw not_found();
    }
    RequestContext context(request, response, std::move(lookup.params));
    if (lookup.route->access == Access::signed_in) {
        auto token = bearer_token(request);
        if (!token) throw unauthorized("Not authenticated");
        context.set_user_id(authenticate_(*token));
    }
    lookup.route->handler(context);
}

}  // namespace wexly
