// A connection of its own that LISTENs for the announcements every instance's triggers make as
// their transactions commit. While it is cut off nothing is heard, so on reconnecting it reports
// the gap and every stream's reader reloads.
#include "changes/change_frames.hpp"
#include "changes/change_source.hpp"
#include "http/request_log.hpp"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace wexly {

namespace {

// Turns PostgreSQL notifications into change events over a dedicated libpq connection. wait polls
// that connection's socket together with an eventfd; interrupt writes only to the eventfd, so
// another thread can end a wait without touching conn_. A null conn_ means cut off: wait then
// tries connect again, spaced by kReconnectPause, and reports lost once it succeeds.
constexpr auto kReconnectPause = std::chrono::seconds(1);

class PostgresqlChangeSource : public ChangeSource {
public:
    // The first connection has to succeed; only later losses are retried by wait.
    explicit PostgresqlChangeSource(std::string url) : url_(std::move(url)), wake_(eventfd(0, EFD_NONBLOCK)) {
        if (!connect()) throw DatabaseError("cannot listen for changes on the database");
    }
    ~PostgresqlChangeSource() override {
        disconnect();
        if (wake_ >= 0) ::close(wake_);
    }
    PostgresqlChangeSource(const PostgresqlChangeSource&) = delete;
    PostgresqlChangeSource& operator=(const PostgresqlChangeSource&) = delete;

    std::vector<ChangeEvent> wait(std::chrono::milliseconds timeout, bool& lost) override {
        std::vector<ChangeEvent> events;
        if (!conn_) {
            if (std::chrono::steady_clock::now() - last_attempt_ < kReconnectPause || !connect()) {
                pause(timeout);
                return events;
            }
            log_event("listening for changes on the database again");
            // PostgreSQL does not repeat notifications to a session that was not listening when
            // they were sent.
            lost = true;
        }
        pollfd watched[2] = {{PQsocket(conn_), POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(watched, 2, static_cast<int>(timeout.count())) < 0) return events;
        // An eventfd stays readable until it is read, so without this the next poll would return
        // at once.
        if (watched[1].revents & POLLIN) drain_wake();
        // Has to come before PQnotifies, which only hands out what has already been read from the
        // socket.
        if (PQconsumeInput(conn_) == 0 || PQstatus(conn_) != CONNECTION_OK) {
            log_event("the connection that listens for changes was lost");
            disconnect();
            return events;
        }
        // Takes every buffered notification, since poll would not wake again for data already
        // read.
        while (PGnotify* note = PQnotifies(conn_)) {
            if (auto event = change_from_announcement(note->extra)) events.push_back(std::move(*event));
            PQfreemem(note);
        }
        return events;
    }

    void interrupt() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    }

private:
    bool connect() {
        // Set before the attempt, so failed ones are spaced out as well.
        last_attempt_ = std::chrono::steady_clock::now();
        conn_ = PQconnectdb(url_.c_str());
        if (PQstatus(conn_) == CONNECTION_OK) {
            PGresult* result = PQexec(conn_, "LISTEN wexly_changes");
            const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
            if (listening) return true;
        }
        // PQconnectdb can return an object even when connecting fails, and it must be released;
        // the null left behind makes wait retry.
        disconnect();
        return false;
    }
    void disconnect() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
    }
    void pause(std::chrono::milliseconds timeout) {
        pollfd watched{wake_, POLLIN, 0};
        // A 20-second timeout is cut to 1000 ms, so reconnecting is not put off until the caller's
        // deadline.
        const auto wait_ms = std::min<std::int64_t>(timeout.count(), 1000);
        if (::poll(&watched, 1, static_cast<int>(wait_ms)) > 0) drain_wake();
    }
    void drain_wake() {
        // One read resets the counter, however many interrupts were added to it.
        std::uint64_t count = 0;
        [[maybe_unused]] auto read = ::read(wake_, &count, sizeof count);
    }

    std::string url_;
    int wake_ = -1;
    PGconn* conn_ = nullptr;
    std::chrono::steady_clock::time_point last_attempt_{};
};

}  // namespace

std::unique_ptr<ChangeSource> postgresql_change_source(const std::string& url) {
    return std::make_unique<PostgresqlChangeSource>(url);
}

}  // namespace wexly
