// One client's crowd of requests waits its turns; another client's request runs next.
#include "http/fair_work_queue.hpp"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

TEST(FairWorkQueue, AnotherClientWaitsForAtMostOneOfTheCrowdsRequests) {
    boost::asio::thread_pool one_worker(1);
    wexly::FairWorkQueue queue(one_worker);
    std::promise<void> started, release;
    auto held = release.get_future().share();
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string name) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(name));
    };

    queue.post("crowd", [held, &started, &record] {
        started.set_value();
        held.wait();
        record("crowd 0");
    });
    started.get_future().wait();  // the worker is busy; everything below waits in the queue
    for (int i = 1; i <= 5; ++i) queue.post("crowd", [i, &record] { record("crowd " + std::to_string(i)); });
    queue.post("other", [&record] { record("other"); });
    queue.post("crowd", [&record] { record("crowd 6"); });
    release.set_value();
    one_worker.join();

    std::vector<std::string> expected = {"crowd 0", "crowd 1", "other",   "crowd 2",
                                         "crowd 3", "crowd 4", "crowd 5", "crowd 6"};
    EXPECT_EQ(order, expected);
}
