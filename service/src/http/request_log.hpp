// Service log lines on stderr: one per request and a few life-cycle lines. Never bodies,
// headers, tokens, passwords or keys.
#pragma once

#include <httplib.h>

#include <string>

namespace wexly {

// Marks the start of a request on this worker thread, for the duration in its log line.
void mark_request_start();

// "<time> <METHOD> <path> <status> <ms>ms" for a finished request.
void log_request(const httplib::Request& request, const httplib::Response& response);

void log_event(const std::string& message);
void log_problem(const std::string& message);

}  // namespace wexly
