// One client's crowd of requests waits its turns; another client's request runs next; a job that
// waits on something outside the service lets others have its turn meanwhile.
#include "http/fair_work_queue.hpp"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

class Order {
public:
    void record(std::string name) {
        std::lock_guard lock(mutex_);
        names_.push_back(std::move(name));
    }
    std::vector<std::string> names() {
        std::lock_guard lock(mutex_);
        return names_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> names_;
};

// A job that says it started and then runs until released.
struct Held {
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    std::function<void()> job(Order& order, std::string name, bool outside_turn = false) {
        return [this, &order, name = std::move(name), outside_turn] {
            started.set_value();
            if (outside_turn) {
                wexly::OutsideTurn waiting;
                released.wait();
            } else {
                released.wait();
            }
            order.record(name);
        };
    }
};

}  // namespace

TEST(FairWorkQueue, AnotherClientWaitsForAtMostOneOfTheCrowdsRequests) {
    wexly::FairWorkQueue queue(1, 4);
    Order order;
    Held first;
    queue.post("crowd", first.job(order, "crowd 0"));
    first.started.get_future().wait();  // the only turn is taken; everything below waits in the queue
    for (int i = 1; i <= 5; ++i)
        queue.post("crowd", [i, &order] { order.record("crowd " + std::to_string(i)); });
    queue.post("other", [&order] { order.record("other"); });
    queue.post("crowd", [&order] { order.record("crowd 6"); });
    first.release.set_value();
    queue.join();

    std::vector<std::string> expected = {"crowd 0", "crowd 1", "other",   "crowd 2",
                                         "crowd 3", "crowd 4", "crowd 5", "crowd 6"};
    EXPECT_EQ(order.names(), expected);
}

TEST(FairWorkQueue, NoMoreJobsRunAtOnceThanThereAreTurns) {
    wexly::FairWorkQueue queue(2, 8);
    std::mutex mutex;
    int running = 0, most = 0;
    for (int i = 0; i < 40; ++i)
        queue.post("crowd " + std::to_string(i % 5), [&] {
            {
                std::lock_guard lock(mutex);
                most = std::max(most, ++running);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard lock(mutex);
            --running;
        });
    queue.join();
    EXPECT_EQ(most, 2);
}

// With one turn, a job waiting on a model server or a reader outside its turn does not keep the
// next job waiting, and takes its turn back before a job that has not started yet.
TEST(FairWorkQueue, AJobWaitingOutsideItsTurnLetsOthersRun) {
    wexly::FairWorkQueue queue(1, 4);
    Order order;
    Held waiting, working;
    queue.post("stream", waiting.job(order, "stream", true));
    waiting.started.get_future().wait();
    queue.post("listing", working.job(order, "listing"));
    working.started.get_future().wait();  // started although the stream's job has not ended

    waiting.release.set_value();  // the stream's job now waits for the turn the listing holds
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    queue.post("later", [&order] { order.record("later"); });
    working.release.set_value();
    queue.join();

    std::vector<std::string> expected = {"listing", "stream", "later"};
    EXPECT_EQ(order.names(), expected);
}

TEST(FairWorkQueue, OutsideTurnDoesNothingOffTheQueuesThreads) {
    wexly::OutsideTurn nothing_to_give_back;
    wexly::FairWorkQueue queue(1, 1);
    std::promise<void> ran;
    queue.post("anyone", [&ran] {
        wexly::OutsideTurn outer;
        wexly::OutsideTurn inner;  // already outside: gives nothing back twice
        ran.set_value();
    });
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    queue.join();
}
