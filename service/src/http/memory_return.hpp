// Gives freed heap memory back to the system every little while, so that the service returns to
// its idle size after a crowd instead of keeping its peak for good.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>

#include "http/fair_work_queue.hpp"

namespace wexly {

class MemoryReturn {
public:
    // The timer runs on `loop`; the trimming itself on `workers`, as it may take a few
    // milliseconds that the event loop should spend on connections.
    // `release_caches`, when given, runs first, so that what it frees goes back too.
    MemoryReturn(boost::asio::io_context& loop, FairWorkQueue& workers, std::chrono::milliseconds every,
                 std::function<void()> release_caches = {});

    void start();
    // Call on the event loop.
    void stop();

private:
    void schedule();

    boost::asio::steady_timer timer_;
    FairWorkQueue& workers_;
    std::chrono::milliseconds every_;
    std::function<void()> release_caches_;
};

}  // namespace wexly
