// Writes log lines under one lock so lines from worker threads never interleave.
#include "http/request_log.hpp"

#include "ids.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace wexly {

namespace {

thread_local std::chrono::steady_clock::time_point request_start{};

std::mutex& log_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Paths arrive URL-decoded; keep control characters out of the log.
std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    return out;
}

void write_line(const std::string& line) {
    std::lock_guard lock(log_mutex());
    std::fprintf(stderr, "%s %s\n", now_iso().c_str(), line.c_str());
    std::fflush(stderr);
}

}  // namespace

void mark_request_start() { request_start = std::chrono::steady_clock::now(); }

void log_request(const httplib::Request& request, const httplib::Response& response) {
    double millis = 0;
    if (request_start.time_since_epoch().count() != 0) {
        millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request_start).count();
        request_start = {};
    }
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.1fms", millis);
    write_line(printable(request.method) + " " + printable(request.path) + " " + std::to_string(response.status) +
               " " + duration);
}

void log_event(const std::string& message) { write_line(message); }

void log_problem(const std::string& message) { write_line("error: " + message); }

}  // namespace wexly
