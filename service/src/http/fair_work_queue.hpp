// Shares the worker threads fairly between clients, so that no crowd of one client's requests can
// starve another client's.
#pragma once

#include <boost/asio/thread_pool.hpp>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wexly {

// Each client has a queue of its own, and the workers take from the queues in turn: a request
// waits for at most one request of every other client that has work waiting, however many that
// client has sent.
class FairWorkQueue {
public:
    explicit FairWorkQueue(boost::asio::thread_pool& workers) : workers_(workers) {}
    FairWorkQueue(const FairWorkQueue&) = delete;
    FairWorkQueue& operator=(const FairWorkQueue&) = delete;

    // `client` names who asks (its credentials, or its address when it sends none).
    void post(const std::string& client, std::function<void()> job);

private:
    void run_next();

    boost::asio::thread_pool& workers_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::function<void()>>> waiting_;
    // Clients with work waiting, in the order of their turns.
    std::deque<std::string> turns_;
};

}  // namespace wexly
