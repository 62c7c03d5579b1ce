// Frames queue here until the connection takes them; the producer waits only when it runs
// far ahead of a reader, and never once the reader is gone.
#include "http/event_stream.hpp"

#include "http/fair_work_queue.hpp"

#include <cstdio>

namespace wexly {

// The size line counts only the payload, so "hello" becomes "5\r\nhello\r\n", 10 bytes on the
// wire.
std::string http_chunk(std::string_view bytes) {
    // A 64-bit size needs at most 16 hex digits, so with CR, LF and the terminator 19 bytes are
    // used.
    char size[20];
    const int length = std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    std::string chunk;
    chunk.reserve(static_cast<std::size_t>(length) + bytes.size() + 2);
    chunk.append(size, static_cast<std::size_t>(length)).append(bytes).append("\r\n");
    return chunk;
}

// Clearing the flag makes this one wake-up per idle spell; take() or listen() arms it again. The
// callback is copied and run unlocked, so it may call back into the channel. The caller's lock is
// released on return if it fired.
void EventChannel::notify_locked(std::unique_lock<std::mutex>& lock) {
    if (!consumer_waiting_ || !on_ready_) return;
    consumer_waiting_ = false;
    auto ready = on_ready_;
    lock.unlock();
    ready();
}

bool EventChannel::push(StreamFrame frame) {
    std::unique_lock lock(mutex_);
    // Room is checked before the frame is added, so with 1048575 bytes unsent a frame of any size
    // still gets in.
    const auto has_room = [this] { return closed_ || unsent_bytes_ < kMaxUnsentBytes; };
    while (!has_room()) {
        // Waiting on the reader, for as long as it likes: the turn is for work, and is taken
        // back without this lock held, as the connection takes frames under it.
        lock.unlock();
        {
            // Declared before the lock so that it is destroyed after it: taking the turn back can
            // block, and must not do so holding the mutex.
            OutsideTurn waiting;
            std::unique_lock reader(mutex_);
            room_.wait(reader, has_room);
        }
        // Another producer may have filled the room while no lock was held, hence the loop.
        lock.lock();
    }
    if (closed_) return false;
    enqueue_locked(lock, std::move(frame));
    return true;
}

bool EventChannel::offer(StreamFrame frame) {
    std::unique_lock lock(mutex_);
    if (closed_ || finished_ || unsent_bytes_ >= kMaxUnsentBytes) return false;
    enqueue_locked(lock, std::move(frame));
    return true;
}

void EventChannel::enqueue_locked(std::unique_lock<std::mutex>& lock, StreamFrame frame) {
    if (frame.bytes.empty()) return;  // an empty chunk would end the answer
    // Sending directly is allowed only with nothing queued, or this frame would overtake earlier
    // ones.
    if (consumer_waiting_ && direct_send_ && frames_.empty() && unsent_chunk_.empty()) {
        auto chunk = http_chunk(frame.bytes);
        const auto sent = direct_send_(chunk);
        if (sent == chunk.size()) return;
        // If 4 of the 10 bytes for "hello" went out, "ello\r\n" stays and counts as 6 unsent
        // bytes.
        unsent_chunk_ = chunk.substr(sent);
        unsent_bytes_ += unsent_chunk_.size();
        notify_locked(lock);
        return;
    }
    unsent_bytes_ += frame.bytes.size();
    frames_.push_back(std::move(frame));
    notify_locked(lock);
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
    // Frames pushed before the callback existed woke nobody, so they are announced now.
    if (!frames_.empty() || finished_) notify_locked(lock);
}

void EventChannel::send_directly_when_idle(DirectSend send) {
    std::lock_guard lock(mutex_);
    if (!closed_) direct_send_ = std::move(send);
}

bool EventChannel::next_is_token() const {
    std::lock_guard lock(mutex_);
    return unsent_chunk_.empty() && !frames_.empty() && frames_.front().token;
}

std::string EventChannel::take(bool all, bool& had_token) {
    std::unique_lock lock(mutex_);
    std::string events;
    had_token = false;
    while (!frames_.empty()) {
        had_token = had_token || frames_.front().token;
        events += frames_.front().bytes;
        frames_.pop_front();
        if (!all) break;
    }
    // Must precede the move below, which empties the leftover whose size is subtracted.
    unsent_bytes_ -= events.size() + unsent_chunk_.size();
    std::string out = std::move(unsent_chunk_);
    unsent_chunk_.clear();
    // The leftover goes first because it completes a chunk the client has partly received.
    if (!events.empty()) out += http_chunk(events);
    // Nothing to send: the next push or the end wakes the connection.
    if (out.empty() && !finished_) consumer_waiting_ = true;
    lock.unlock();
    room_.notify_all();
    return out;
}

bool EventChannel::drained() const {
    std::lock_guard lock(mutex_);
    return finished_ && frames_.empty() && unsent_chunk_.empty();
}

void EventChannel::close() {
    std::function<void()> closed;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        on_ready_ = nullptr;
        direct_send_ = nullptr;
        // Moved out under the lock and called after it, so a repeated close() finds nothing to
        // run.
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
