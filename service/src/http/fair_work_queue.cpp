// Every post hands the pool one turn; a turn runs whichever job is next in the round, not
// necessarily the one whose post made it.
#include "http/fair_work_queue.hpp"

#include <boost/asio/post.hpp>

namespace wexly {

void FairWorkQueue::post(const std::string& client, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        auto& queue = waiting_[client];
        if (queue.empty()) turns_.push_back(client);
        queue.push_back(std::move(job));
    }
    boost::asio::post(workers_, [this] { run_next(); });
}

void FairWorkQueue::run_next() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        auto client = std::move(turns_.front());
        turns_.pop_front();
        auto found = waiting_.find(client);
        job = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            waiting_.erase(found);
        else
            turns_.push_back(std::move(client));
    }
    job();
}

}  // namespace wexly
