// Threads wait on one condition for a job they may start; a job that gives its turn back lets the
// next one start on another thread, started here when none is idle.
#include "http/fair_work_queue.hpp"

#include <algorithm>

namespace wexly {

namespace {

// The queue whose job the calling thread runs, if any, and whether that job holds its turn now.
thread_local FairWorkQueue* current_queue = nullptr;
thread_local bool holding_turn = false;

}  // namespace

std::size_t default_turns() {
    return std::clamp<std::size_t>(2 * std::max(1u, std::thread::hardware_concurrency()), 2, 16);
}

FairWorkQueue::FairWorkQueue(std::size_t turns, std::size_t most_threads)
    : turns_(std::clamp<std::size_t>(turns, 1, std::max<std::size_t>(1, most_threads))),
      most_threads_(std::max<std::size_t>(1, most_threads)) {}

FairWorkQueue::~FairWorkQueue() { join(); }

void FairWorkQueue::post(const std::string& client, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    auto& queue = waiting_[client];
    if (queue.empty()) rotation_.push_back(client);
    queue.push_back(std::move(job));
    start_waiting_locked();
}

void FairWorkQueue::join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    work_waiting_.notify_all();
    for (auto& thread : threads)
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

bool FairWorkQueue::can_start_locked() const {
    return !rotation_.empty() && running_ < turns_ && returning_ == 0;
}

void FairWorkQueue::start_waiting_locked() {
    if (!can_start_locked()) return;
    if (idle_threads_ > 0) {
        work_waiting_.notify_one();
        return;
    }
    // A thread whose job ends soon takes the next one: a new thread is only for a turn that no
    // thread could take, because the others wait outside their turns. Idle threads stay for later.
    const bool turn_without_thread = threads_.size() - outside_turn_ < turns_;
    if (turn_without_thread && threads_.size() < most_threads_ && !stopping_)
        threads_.emplace_back([this] { work(); });
    // With every thread busy outside its turn, the job starts when one of them comes back.
}

void FairWorkQueue::work() {
    current_queue = this;
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_threads_;
        work_waiting_.wait(lock, [this] { return can_start_locked() || (stopping_ && rotation_.empty()); });
        --idle_threads_;
        if (!can_start_locked()) return;  // stopping, and nothing is left to run
        auto client = std::move(rotation_.front());
        rotation_.pop_front();
        auto found = waiting_.find(client);
        auto job = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            waiting_.erase(found);
        else
            rotation_.push_back(std::move(client));
        ++running_;
        start_waiting_locked();                                          // another turn may be free too
        if (stopping_ && rotation_.empty()) work_waiting_.notify_all();  // the idle ones may end
        lock.unlock();
        holding_turn = true;
        job();
        job = nullptr;  // what it captured goes now, outside the lock
        holding_turn = false;
        lock.lock();
        end_turn_locked();
    }
}

void FairWorkQueue::end_turn_locked() {
    --running_;
    if (returning_ > 0)
        turn_free_.notify_one();
    else
        start_waiting_locked();
}

void FairWorkQueue::give_back_turn() {
    std::lock_guard lock(mutex_);
    ++outside_turn_;
    end_turn_locked();
}

void FairWorkQueue::take_turn_again() {
    std::unique_lock lock(mutex_);
    --outside_turn_;
    ++returning_;
    turn_free_.wait(lock, [this] { return running_ < turns_; });
    --returning_;
    ++running_;
    if (returning_ > 0 && running_ < turns_) turn_free_.notify_one();
    start_waiting_locked();
}

OutsideTurn::OutsideTurn() : queue_(holding_turn ? current_queue : nullptr) {
    if (!queue_) return;
    holding_turn = false;
    queue_->give_back_turn();
}

OutsideTurn::~OutsideTurn() {
    if (!queue_) return;
    queue_->take_turn_again();
    holding_turn = true;
}

}  // namespace wexly
