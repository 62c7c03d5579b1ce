// Frames queue here until the connection takes them; the producer waits only when it runs
// far ahead of a reader, and never once the reader is gone.
#include "http/event_stream.hpp"

#include "http/fair_work_queue.hpp"

namespace wexly {

void EventChannel::notify_locked(std::unique_lock<std::mutex>& lock) {
    if (!consumer_waiting_ || !on_ready_) return;
    consumer_waiting_ = false;
    auto ready = on_ready_;
    lock.unlock();
    ready();
}

bool EventChannel::push(StreamFrame frame) {
    std::unique_lock lock(mutex_);
    const auto has_room = [this] { return closed_ || unsent_bytes_ < kMaxUnsentBytes; };
    while (!has_room()) {
        // Waiting on the reader, for as long as it likes: the turn is for work, and is taken
        // back without this lock held, as the connection takes frames under it.
        lock.unlock();
        {
            OutsideTurn waiting;
            std::unique_lock reader(mutex_);
            room_.wait(reader, has_room);
        }
        lock.lock();
    }
    if (closed_) return false;
    unsent_bytes_ += frame.bytes.size();
    frames_.push_back(std::move(frame));
    notify_locked(lock);
    return true;
}

void EventChannel::finish() {
    std::unique_lock lock(mutex_);
    finished_ = true;
    notify_locked(lock);
}

void EventChannel::listen(std::function<void()> on_ready) {
    std::unique_lock lock(mutex_);
    on_ready_ = std::move(on_ready);
    consumer_waiting_ = true;
    if (!frames_.empty() || finished_) notify_locked(lock);
}

bool EventChannel::next_is_token() const {
    std::lock_guard lock(mutex_);
    return !frames_.empty() && frames_.front().token;
}

std::string EventChannel::take(bool all, bool& had_token) {
    std::unique_lock lock(mutex_);
    std::string out;
    had_token = false;
    while (!frames_.empty()) {
        had_token = had_token || frames_.front().token;
        out += frames_.front().bytes;
        frames_.pop_front();
        if (!all) break;
    }
    unsent_bytes_ -= out.size();
    // Nothing to send: the next push or the end wakes the connection.
    if (out.empty() && !finished_) consumer_waiting_ = true;
    lock.unlock();
    room_.notify_all();
    return out;
}

bool EventChannel::drained() const {
    std::lock_guard lock(mutex_);
    return finished_ && frames_.empty();
}

void EventChannel::close() {
    std::function<void()> closed;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        on_ready_ = nullptr;
        closed = std::move(on_closed_);
        on_closed_ = nullptr;
    }
    room_.notify_all();
    if (closed) closed();
}

void EventChannel::when_closed(std::function<void()> closed) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            on_closed_ = std::move(closed);
            return;
        }
    }
    closed();
}

bool EventChannel::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace wexly
