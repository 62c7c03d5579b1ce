// Stands in for the Wexly service on a loopback port: answers cross-origin requests from an allowed origin
// the way the service does, serves a page a foreign frame would show, and remembers every request.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wexly::testing_host {

class LoopbackService {
public:
    explicit LoopbackService(std::string allowed_origin);
    ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string seen_origin();
    // "GET /api/probe", in the order they came.
    std::vector<std::string> requests();

private:
    void allow_origin(const httplib::Request& request, httplib::Response& response);

    std::string allowed_origin_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string seen_origin_;
    std::vector<std::string> requests_;
};

}  // namespace wexly::testing_host
