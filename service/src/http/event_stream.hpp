// The hand-over between a producer of server-sent events, running on a worker, and the
// connection that sends them at the reader's pace without holding that worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace wexly {

struct StreamFrame {
    std::string bytes;
    bool token = false;  // token frames may be paced for the word-by-word look
};

class EventChannel {
public:
    // A producer that runs this far ahead of the reader waits; answers stay well below it.
    static constexpr std::size_t kMaxUnsentBytes = 1024 * 1024;

    // Producer side. False once the reader is gone or the stream was closed.
    bool push(StreamFrame frame);
    // Producer side, for a producer that serves many readers and must never wait on one: false,
    // without waiting, when the reader is gone or has let too much pile up.
    bool offer(StreamFrame frame);
    // Producer side: nothing more will come.
    void finish();

    // Connection side. `on_ready` is called, from any thread, when frames or the end arrive
    // while the connection has nothing left to send; it must only schedule work.
    void listen(std::function<void()> on_ready);
    // Connection side, for unpaced streams: while the connection has nothing left to send, a
    // pushed frame goes straight to the socket from the producer's thread through `send`,
    // which must not block and returns how many bytes it wrote. What it cannot write is taken
    // like any other frame. Sparing the hop to the event loop keeps a token's delay to about
    // one thread wake-up.
    using DirectSend = std::function<std::size_t(std::string_view)>;
    void send_directly_when_idle(DirectSend send);
    bool next_is_token() const;
    // Takes the next frame, or every waiting frame when `all`, as chunks of the answer's
    // chunked encoding, ready to write.
    std::string take(bool all, bool& had_token);
    // Finished and everything taken.
    bool drained() const;
    // The reader is gone or the service stops: the producer's next push fails.
    void close();
    // Runs `closed` once, from whichever thread closes the channel (at once if it is closed
    // already), for a producer that may be waiting on something other than push.
    void when_closed(std::function<void()> closed);
    bool closed() const;

private:
    void notify_locked(std::unique_lock<std::mutex>& lock);
    // Queues the frame or sends it at once; the caller holds the lock and has checked for room.
    void enqueue_locked(std::unique_lock<std::mutex>& lock, StreamFrame frame);

    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<StreamFrame> frames_;
    std::string unsent_chunk_;  // the part of a directly sent chunk the socket did not take
    std::size_t unsent_bytes_ = 0;
    bool finished_ = false;
    bool closed_ = false;
    bool consumer_waiting_ = true;
    std::function<void()> on_ready_;
    DirectSend direct_send_;
    std::function<void()> on_closed_;
};

// One chunk of a chunked answer: its size in hexadecimal, the bytes, and a line end.
std::string http_chunk(std::string_view bytes);

// What a handler hands over for a streamed answer: the producer, and how far apart the first
// second's token events are sent.
struct EventStreamSource {
    std::function<void(EventChannel&)> produce;
    std::chrono::milliseconds token_pace{0};
    // Instead of `produce`, for a stream fed from elsewhere for as long as the reader stays: the
    // worker hands the channel over and is free at once; whoever holds it finishes it.
    std::function<void(std::shared_ptr<EventChannel>)> attach;
};

}  // namespace wexly
