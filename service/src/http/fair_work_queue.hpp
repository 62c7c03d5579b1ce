// Shares the handlers' turns fairly between clients, so that no crowd of one client's requests can
// starve another client's, and few enough run at once that a short request never waits behind
// dozens of long ones sharing the processor.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace wexly {

// At most `turns` jobs run at once; the others wait in the queue of their client, and the queues
// take the free turns in rotation: a request waits for at most one request of every other client
// that has work waiting, however many that client has sent.
//
// A job that waits on something outside the service (a model server, a reader that does not read)
// gives its turn back while it waits (see OutsideTurn), so its thread is the only thing it holds;
// threads are started as such jobs need them, up to `most_threads`.
class FairWorkQueue {
public:
    // No more turns than threads.
    FairWorkQueue(std::size_t turns, std::size_t most_threads);
    ~FairWorkQueue();
    FairWorkQueue(const FairWorkQueue&) = delete;
    FairWorkQueue& operator=(const FairWorkQueue&) = delete;

    // `client` names who asks (its credentials, or its address when it sends none).
    void post(const std::string& client, std::function<void()> job);
    // Runs what was posted, then stops every thread. Idempotent; later posts are dropped.
    void join();

    std::size_t turns() const { return turns_; }

private:
    friend class OutsideTurn;

    void work();
    bool can_start_locked() const;
    void start_waiting_locked();
    // A turn ends: it goes to a job coming back from outside its turn first, else to a waiting one.
    void end_turn_locked();
    void give_back_turn();
    void take_turn_again();

    const std::size_t turns_;
    const std::size_t most_threads_;
    std::mutex mutex_;
    std::condition_variable work_waiting_;
    std::condition_variable turn_free_;
    std::unordered_map<std::string, std::deque<std::function<void()>>> waiting_;
    // Clients with work waiting, in the order of their turns.
    std::deque<std::string> rotation_;
    std::size_t running_ = 0;       // jobs holding a turn
    std::size_t returning_ = 0;     // jobs waiting to take their turn back; they go before new ones
    std::size_t outside_turn_ = 0;  // threads whose job gave its turn back for a while
    std::size_t idle_threads_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Gives the calling worker's turn back for the lifetime of this object and takes it again (before
// any job that waits for its first turn) when it ends. Does nothing off the queue's threads or when
// the turn is given back already.
class OutsideTurn {
public:
    OutsideTurn();
    ~OutsideTurn();
    OutsideTurn(const OutsideTurn&) = delete;
    OutsideTurn& operator=(const OutsideTurn&) = delete;

private:
    FairWorkQueue* queue_;
};

// Turns for a machine of this many processors: a small multiple, so a handler that waits on the
// database briefly does not leave a processor idle, but few enough that each finishes quickly.
std::size_t default_turns();

}  // namespace wexly
