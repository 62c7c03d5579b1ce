// Gives freed heap memory back to the system every little while, so that the service returns to
// its idle size after a crowd instead of keeping its peak for good.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>

namespace wexly {

class MemoryReturn {
public:
    // The timer runs on `loop`; the trimming itself on `workers`, as it may take a few
    // milliseconds that the event loop should spend on connections.
    MemoryReturn(boost::asio::io_context& loop, boost::asio::thread_pool& workers,
                 std::chrono::milliseconds every);

    void start();
    // Call on the event loop.
    void stop();

private:
    void schedule();

    boost::asio::steady_timer timer_;
    boost::asio::thread_pool& workers_;
    std::chrono::milliseconds every_;
};

}  // namespace wexly
