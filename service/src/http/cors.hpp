// Cross-origin rules: only the configured origins, matched exactly, never a wildcard.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace wexly {

class CorsPolicy {
public:
    explicit CorsPolicy(std::vector<std::string> allowed_origins) : allowed_(std::move(allowed_origins)) {}

    bool allows(const std::string& origin) const;
    // Adds the allow-origin headers when the request's Origin is allowed.
    void apply(const httplib::Request& request, httplib::Response& response) const;
    // Answers an OPTIONS preflight: 204 for an allowed origin, 403 otherwise.
    void answer_preflight(const httplib::Request& request, httplib::Response& response) const;

private:
    std::vector<std::string> allowed_;
};

}  // namespace wexly
