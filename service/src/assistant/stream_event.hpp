// One event of a streamed assistant answer, as the client's stream readers decode it.
#pragma once

#include <concepts>
#include <functional>
#include <stop_token>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace wexly::assistant {

struct StreamEvent {
    enum class Kind { conversation, status, token, ui, error };

    Kind kind = Kind::token;
    std::string content;          // token, error and status text
    std::string conversation_id;  // conversation
    std::string status;           // status
    std::string component;        // ui: the card name
    nlohmann::json data;          // ui: the card's records

    static StreamEvent token(std::string text);
    static StreamEvent ui(std::string component, nlohmann::json data);
    static StreamEvent error(std::string text);
    static StreamEvent status_update(std::string status, std::string text = {});
    static StreamEvent conversation_started(std::string conversation_id);

    nlohmann::json to_json() const;
};

class EventSink;

// Anything that takes an event and says whether anyone still listens, other than a sink itself.
template <typename Send>
concept EventSender = !std::same_as<std::remove_cvref_t<Send>, EventSink> &&
                      std::is_invocable_r_v<bool, Send&, const StreamEvent&>;

// Receives events as they are produced. Returning false means nobody listens any
// more (the client left or the service is stopping): the producer must stop. A producer
// that waits on something slower than itself (a model server) also watches stop_token(),
// which turns the moment the reader goes, so that it stops waiting at once.
class EventSink {
public:
    EventSink() = default;
    template <EventSender Send>
    EventSink(Send send, std::stop_token stop = {}) : send_(std::move(send)), stop_(std::move(stop)) {}

    bool operator()(const StreamEvent& event) const { return send_(event); }
    const std::stop_token& stop_token() const { return stop_; }

    // Another way of sending that keeps this sink's stop token: for wrappers that count or
    // collect what passes through.
    template <typename Send>
    EventSink wrapped(Send send) const {
        return EventSink(std::move(send), stop_);
    }

private:
    std::function<bool(const StreamEvent&)> send_;
    std::stop_token stop_;
};

}  // namespace wexly::assistant
