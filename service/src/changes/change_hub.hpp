// The open change streams of this instance: each user's streams get that user's changes as they
// are published, a keep-alive line now and then, and, when they resume, what they missed.
#pragma once

#include "http/event_stream.hpp"
#include "store/change_log.hpp"
#include "store/database.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace wexly {

struct ChangeHubLimits {
    // Oldest first, the streams beyond this many per user are ended.
    std::size_t streams_per_user = 10;
    // A resuming stream that missed more than this gets a resync instead.
    std::size_t most_replayed = 1000;
};

class ChangeHub {
public:
    ChangeHub(Database& db, ChangeHubLimits limits = {});
    ~ChangeHub();
    ChangeHub(const ChangeHub&) = delete;
    ChangeHub& operator=(const ChangeHub&) = delete;

    // The event a stream resumes after, from its Last-Event-ID header; 400 for one that is not an
    // event id or is ahead of the log.
    std::optional<std::int64_t> resume_point(const std::string& last_event_id);
    // Serves `channel` to the user from now on, after what it missed since `resume_after`. Runs on
    // a worker, which is free again once it returns.
    void open(const std::string& user_id, std::optional<std::int64_t> resume_after,
              const std::shared_ptr<EventChannel>& channel);

    // Hands newly committed events to the streams of their users.
    void publish(const std::vector<ChangeEvent>& events);
    // Events may have been lost (the feed was cut off): every stream's reader reloads.
    void resync_all(std::int64_t id);
    // A comment line on every stream, so that proxies keep idle ones open.
    void keep_alive();
    // Ends every stream.
    void finish_all();

private:
    struct Stream {
        std::uint64_t serial = 0;
        std::shared_ptr<EventChannel> channel;
        bool replaying = true;
        std::vector<ChangeEvent> held;  // published while replaying, sent after it
    };
    struct Streams;

    // Sends or ends; false when the stream is to be dropped. The caller holds the lock.
    static bool send(Stream& stream, const std::string& frame);
    // To every stream that is not still replaying.
    void send_to_every_stream(const std::string& frame);
    // Sends the stream's first frames and what was published meanwhile, unless it is gone already.
    void start(const std::string& user_id, std::uint64_t serial, const std::vector<std::string>& frames,
               const std::vector<std::int64_t>& replayed);

    Database& db_;
    ChangeHubLimits limits_;
    std::shared_ptr<Streams> streams_;
};

}  // namespace wexly
