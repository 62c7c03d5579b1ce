// Streams are looked up by user under one lock; sending never waits on a reader (a reader that
// lets a megabyte pile up is ended, and resumes with Last-Event-ID).
#include "changes/change_hub.hpp"

#include "changes/change_frames.hpp"
#include "errors.hpp"

#include <algorithm>
#include <list>

namespace wexly {

// Keeps the open streams by user and feeds them. open registers a stream as replaying, reads the
// missed events without holding the lock, and passes the frames to start, which sends them, then
// the held events, and turns the stream live. Meanwhile publish holds events for replaying streams
// and sends to the others. Since a stream may vanish whenever the lock is free, it is looked up
// again by serial and not kept as a pointer.
struct ChangeHub::Streams {
    mutable std::mutex mutex;
    // Per user, oldest first.
    std::unordered_map<std::string, std::list<Stream>> by_user;
    // Serials are not reused, so a late close callback cannot remove a newer stream of the same
    // user.
    std::uint64_t next_serial = 1;

    // The stream, if it is still open. The caller holds the lock.
    Stream* find(const std::string& user_id, std::uint64_t serial) {
        auto found = by_user.find(user_id);
        if (found == by_user.end()) return nullptr;
        for (auto& stream : found->second)
            if (stream.serial == serial) return &stream;
        return nullptr;
    }
    void remove(const std::string& user_id, std::uint64_t serial) {
        auto found = by_user.find(user_id);
        if (found == by_user.end()) return;
        found->second.remove_if([serial](const Stream& s) { return s.serial == serial; });
        // Drops the user's entry with the last stream, so the map does not grow with everyone who
        // ever connected.
        if (found->second.empty()) by_user.erase(found);
    }
};

ChangeHub::ChangeHub(Database& db, ChangeHubLimits limits)
    : db_(db), limits_(limits), streams_(std::make_shared<Streams>()) {}

ChangeHub::~ChangeHub() { finish_all(); }

std::optional<std::int64_t> ChangeHub::resume_point(const std::string& last_event_id) {
    if (last_event_id.empty()) return std::nullopt;
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so stoll cannot overflow, and a
    // minus sign is refused too.
    if (last_event_id.size() > 18 || last_event_id.find_first_not_of("0123456789") != std::string::npos)
        throw ApiError(400, "Invalid Last-Event-ID header: expected the id of an event");
    const std::int64_t id = std::stoll(last_event_id);
    auto lease = db_.acquire();
    if (id > ChangeLog(*lease).newest_id())
        throw ApiError(400, "Last-Event-ID names an event this service has not sent");
    return id;
}

bool ChangeHub::send(Stream& stream, const std::string& frame) {
    if (stream.channel->offer({frame, false})) return true;
    stream.channel->finish();
    return false;
}

void ChangeHub::open(const std::string& user_id, std::optional<std::int64_t> resume_after,
                     const std::shared_ptr<EventChannel>& channel) {
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(streams_->mutex);
        auto& streams = streams_->by_user[user_id];
        // Makes room before adding: with the default limit of 10, an eleventh stream ends the
        // oldest.
        while (streams.size() >= limits_.streams_per_user) {
            streams.front().channel->finish();
            streams.pop_front();
        }
        serial = streams_->next_serial++;
        streams.push_back(Stream{serial, channel, true, {}});
    }
    // Registered first, so that nothing committed from here on is missed; a reader that left at
    // once is let go.
    channel->when_closed([weak = std::weak_ptr<Streams>(streams_), user_id, serial] {
        // The weak pointer lets a channel outlive the hub: its callback then finds nothing to lock
        // and does nothing.
        if (auto streams = weak.lock()) {
            std::lock_guard lock(streams->mutex);
            streams->remove(user_id, serial);
        }
    });

    std::vector<std::string> frames;
    std::vector<std::int64_t> replayed;
    try {
        auto lease = db_.acquire();
        ChangeLog log(*lease);
        // Read before the user's events, so one committed between the two reads still appears in
        // missed and moves position forward below.
        std::int64_t position = log.newest_id();
        if (resume_after) {
            // One more than the limit, 1001 by default, tells a full replay of 1000 from one that
            // is too long.
            auto missed = log.of_user_after(user_id, *resume_after, limits_.most_replayed + 1);
            // Resuming after 40 when the log is purged through 50 may have lost events 41 to 50,
            // so the reader gets a resync.
            if (*resume_after < log.purged_through() || missed.size() > limits_.most_replayed) {
                frames.push_back(resync_frame(position));
            } else {
                for (const auto& event : missed) {
                    frames.push_back(change_frame(event));
                    replayed.push_back(event.id);
                    position = std::max(position, event.id);
                }
            }
        }
        // Goes last in either case, so even a reader with nothing to replay learns an id to resume
        // from.
        frames.push_back(position_frame(position));
    } catch (const std::exception&) {
        // The store is unreachable: end the stream; the reader comes back with back-off.
        channel->finish();
        std::lock_guard lock(streams_->mutex);
        streams_->remove(user_id, serial);
        return;
    }
    start(user_id, serial, frames, replayed);
}

void ChangeHub::start(const std::string& user_id, std::uint64_t serial,
                      const std::vector<std::string>& frames, const std::vector<std::int64_t>& replayed) {
    std::lock_guard lock(streams_->mutex);
    Stream* stream = streams_->find(user_id, serial);
    if (!stream) return;
    bool alive = true;
    // After a failed send the channel is finished, and alive skips the remaining sends.
    for (const auto& frame : frames) alive = alive && send(*stream, frame);
    for (const auto& event : stream->held) {
        // An event committed during the log read can be both replayed and held. Ids are compared
        // one by one, not with the highest replayed id, so a held event with a lower id that the
        // read did not see is still sent.
        const bool sent_already = std::find(replayed.begin(), replayed.end(), event.id) != replayed.end();
        if (alive && !sent_already) alive = send(*stream, change_frame(event));
    }
    stream->held.clear();
    // Changed under the same lock publish takes, so no event falls between the held ones and live
    // sending.
    stream->replaying = false;
    if (!alive) streams_->remove(user_id, serial);
}

void ChangeHub::publish(const std::vector<ChangeEvent>& events) {
    std::lock_guard lock(streams_->mutex);
    for (const auto& event : events) {
        auto found = streams_->by_user.find(event.user_id);
        if (found == streams_->by_user.end()) continue;
        const auto frame = change_frame(event);
        // Dropping a stream inside remove_if keeps the iteration valid; a replaying stream stays,
        // as its event is only stored.
        found->second.remove_if([&](Stream& stream) {
            if (stream.replaying) {
                stream.held.push_back(event);
                return false;
            }
            return !send(stream, frame);
        });
        if (found->second.empty()) streams_->by_user.erase(found);
    }
}

void ChangeHub::resync_all(std::int64_t id) { send_to_every_stream(resync_frame(id)); }

void ChangeHub::keep_alive() { send_to_every_stream(std::string(kKeepAliveFrame)); }

void ChangeHub::send_to_every_stream(const std::string& frame) {
    std::lock_guard lock(streams_->mutex);
    for (auto& [user, streams] : streams_->by_user)
        streams.remove_if([&](Stream& stream) { return !stream.replaying && !send(stream, frame); });
    // Emptied users are erased after the loop, because erasing an entry during it would invalidate
    // its iterator.
    std::erase_if(streams_->by_user, [](const auto& entry) { return entry.second.empty(); });
}

void ChangeHub::finish_all() {
    std::lock_guard lock(streams_->mutex);
    for (auto& [user, streams] : streams_->by_user)
        for (auto& stream : streams) stream.channel->finish();
    // A start that comes after this finds no stream and returns without sending.
    streams_->by_user.clear();
}

}  // namespace wexly
