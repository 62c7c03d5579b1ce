// The HTTP front door: worker threads, limits, CORS, API key and bearer checks, routing,
// browser-mode files and the request log.
#pragma once

#include "http/cors.hpp"
#include "http/router.hpp"
#include "http/static_site.hpp"

#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wexly {

inline constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;

struct ServerOptions {
    std::string api_key;
    std::vector<std::string> allowed_origins;
    int workers = 32;
    std::optional<StaticSite> site;
};

// Resolves a bearer token to the user's id, or throws 401.
using Authenticator = std::function<std::string(const std::string& token)>;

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
    // Safe from any thread; makes run() return.
    void stop();

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);
    void dispatch_api(const httplib::Request& request, httplib::Response& response);

    ServerOptions options_;
    CorsPolicy cors_;
    const Router& router_;
    Authenticator authenticate_;
    std::unique_ptr<httplib::Server> server_;
    int listen_socket_ = -1;
};

}  // namespace wexly
