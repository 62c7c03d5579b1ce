// The HTTP server alone, with a router the test fills and options it may change, on a free
// loopback port: for transport behaviour that needs no database.
#pragma once

#include "errors.hpp"
#include "http/server.hpp"

#include <memory>
#include <string>
#include <thread>

namespace wexly::testing {

inline constexpr const char* kBareApiKey = "bare_test_key_0123456789";
inline const std::string kBareKeyHeader = std::string("X-API-Key: ") + kBareApiKey + "\r\n";

class BareServer {
public:
    BareServer() { options.api_key = kBareApiKey; }
    ~BareServer() {
        if (!server_) return;
        server_->stop();
        thread_.join();
    }

    // Starts serving with the routes and options as they are now.
    void start() {
        server_ = std::make_unique<HttpServer>(options, router, authenticate);
        port_ = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->run(); });
    }
    int port() const { return port_; }

    Router router;
    ServerOptions options;
    // Refuses every token unless the test says otherwise.
    Authenticator authenticate = [](const std::string&) -> std::string { throw unauthorized("no"); };

private:
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace wexly::testing
