// The HTTP front door: an event loop that owns every connection, a pool of workers for the
// handlers, and the request pipeline between them.
#pragma once

#include "http/request_pipeline.hpp"
#include "http/router.hpp"

#include <memory>
#include <string>

namespace wexly {

class HttpServer {
public:
    HttpServer(ServerOptions options, const Router& router, Authenticator authenticate);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the socket; port 0 picks a free one. Returns the bound port or throws with a clear text.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind().
    void run();
    // Safe from any thread, also before run(); makes run() return.
    void stop();

private:
    struct Loop;
    RequestPipeline pipeline_;
    std::unique_ptr<Loop> loop_;
};

}  // namespace wexly
