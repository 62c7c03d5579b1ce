// Service log lines on stderr: one per request and a few life-cycle lines. Never bodies,
// headers, tokens, passwords or keys.
#pragma once

#include "http/http_message.hpp"

#include <string>

namespace wexly {

// "<time> <METHOD> <path> <status> <ms>ms" for an answered request, timed from its arrival.
void log_request(const HttpRequest& request, int status);

void log_event(const std::string& message);
void log_problem(const std::string& message);

}  // namespace wexly
