// One event of a streamed assistant answer, as the client's stream readers decode it.
#pragma once

#include <functional>
#include <string>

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

// Receives events as they are produced. Returning false means nobody listens any
// more (the client left or the service is stopping): the producer must stop.
using EventSink = std::function<bool(const StreamEvent&)>;

}  // namespace wexly::assistant
