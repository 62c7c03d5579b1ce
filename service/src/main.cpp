// wexly-service: reads its config, opens the database and serves the API until SIGINT/SIGTERM,
// or copies the database with --backup FILE and exits.
#include "app.hpp"
#include "command_line.hpp"
#include "http/request_log.hpp"
#include "store/backup.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

int main(int argc, char** argv) {
    // Block the stop signals everywhere; one thread waits for them and stops the server cleanly.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // The database holds password hashes and sealed keys: files we create are for this user only.
    umask(077);

    wexly::Invocation invocation;
    try {
        invocation = wexly::read_command_line(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wexly-service: %s\n", error.what());
        return 2;
    }
    auto& config = invocation.config;

    if (invocation.backup_file) {
        if (!config.postgresql_url.empty()) {
            std::fprintf(
                stderr,
                "wexly-service: --backup copies a SQLite database; back up PostgreSQL with pg_dump\n");
            return 2;
        }
        try {
            wexly::back_up_database(config.db_path, *invocation.backup_file);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "wexly-service: %s\n", error.what());
            return 1;
        }
        std::printf("wexly-service: backed up %s to %s\n", config.db_path.c_str(),
                    invocation.backup_file->c_str());
        return 0;
    }

    try {
        wexly::App app(std::move(config));
        int port = app.bind();
        std::atomic<bool> signaled{false}, finished{false};
        std::thread waiter([&] {
            int received = 0;
            sigwait(&stop_signals, &received);
            signaled = true;
            wexly::log_event("stopping");
            // A signal during start-up can come before the server runs, when stopping does
            // nothing yet; repeat until run() has returned.
            while (!finished) {
                app.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        wexly::log_event(
            "wexly-service listening on http://" + app.config().listen_host + ":" + std::to_string(port) +
            (app.config().static_dir ? " (serving " + app.config().static_dir->string() + ")" : ""));
        app.run();
        finished = true;
        // run() can also end without a signal; wake the waiter so it can be joined.
        if (!signaled) pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        wexly::log_event("stopped");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wexly-service: %s\n", error.what());
        return 1;
    }
    return 0;
}
