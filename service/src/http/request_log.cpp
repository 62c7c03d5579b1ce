// Writes log lines under one lock so lines from worker threads never interleave.
#include "http/request_log.hpp"

#include "ids.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace wexly {

namespace {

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

void log_request(const HttpRequest& request, int status) {
    double millis = 0;
    if (request.received_at.time_since_epoch().count() != 0)
        millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request.received_at)
                .count();
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.1fms", millis);
    write_line(printable(request.method) + " " + printable(request.path) + " " + std::to_string(status) +
               " " + duration);
}

void log_event(const std::string& message) { write_line(message); }

void log_problem(const std::string& message) { write_line("error: " + message); }

}  // namespace wexly
