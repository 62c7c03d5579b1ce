// Cross-origin rules: only the configured origins, matched exactly, never a wildcard.
#pragma once

#include "http/http_message.hpp"

#include <string>
#include <vector>

namespace wexly {

class CorsPolicy {
public:
    explicit CorsPolicy(std::vector<std::string> allowed_origins) : allowed_(std::move(allowed_origins)) {}

    bool allows(const std::string& origin) const;
    // Whether the request may be carried out at all: it names no Origin (curl, the desktop
    // host's own loads), an allowed one, or the service's own (a page it served itself).
    bool permits(const HttpRequest& request) const;
    // Adds the allow-origin headers when the request's Origin is allowed.
    void apply(const HttpRequest& request, HttpResponse& response) const;
    // Answers an OPTIONS preflight: 204 for an allowed origin, 403 otherwise.
    void answer_preflight(const HttpRequest& request, HttpResponse& response) const;

private:
    std::vector<std::string> allowed_;
};

}  // namespace wexly
