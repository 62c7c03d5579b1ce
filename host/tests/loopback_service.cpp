// Stands in for the Wexly service on a loopback port: answers cross-origin requests from an allowed origin
// the way the service does, serves a page a foreign frame would show, and remembers every request.
#include "loopback_service.hpp"

#include "window_fixture.hpp"

namespace wexly::testing_host {

namespace {

// What a hostile page in a frame would try: the bridge's handler, then tell the app's page what it got.
constexpr const char* kFrameScript = R"(
  const channel = window.webkit?.messageHandlers?.wexly;
  const ask = channel
    ? channel.postMessage(JSON.stringify({ command: 'credential_get', args: { key: 'wexly_token' } }))
    : Promise.resolve('no bridge');
  ask.then((r) => parent.postMessage('frame got ' + r, '*'), (e) => parent.postMessage('frame refused ' + e, '*'));
)";

}  // namespace

LoopbackService::LoopbackService(std::string allowed_origin) : allowed_origin_(std::move(allowed_origin)) {
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request.method + " " + request.path);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Options("/api/probe", [this](const httplib::Request& request, httplib::Response& response) {
        allow_origin(request, response);
        response.set_header("Access-Control-Allow-Headers", "X-API-Key");
        response.status = 204;
    });
    server_.Get("/api/probe", [this](const httplib::Request& request, httplib::Response& response) {
        allow_origin(request, response);
        const bool key_ok = request.get_header_value("X-API-Key") == kWindowTestKey;
        response.status = key_ok ? 200 : 401;
        response.set_content(key_ok ? "service reached" : "wrong key", "text/plain");
    });
    server_.Get("/frame", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"(<!doctype html><script src="/frame.js"></script>)", "text/html");
    });
    server_.Get("/frame.js", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kFrameScript, "text/javascript");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LoopbackService::~LoopbackService() {
    server_.stop();
    thread_.join();
}

std::string LoopbackService::seen_origin() {
    std::lock_guard lock(mutex_);
    return seen_origin_;
}

std::vector<std::string> LoopbackService::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackService::allow_origin(const httplib::Request& request, httplib::Response& response) {
    const auto origin = request.get_header_value("Origin");
    std::lock_guard lock(mutex_);
    seen_origin_ = origin;
    if (origin == allowed_origin_) response.set_header("Access-Control-Allow-Origin", origin);
}

}  // namespace wexly::testing_host
