// Wire form of stream events: only the fields that belong to each kind are written.
#include "assistant/stream_event.hpp"

namespace wexly::assistant {

// Builds the events of a stream and gives each its JSON form. A factory sets the kind and the
// fields that belong to it, leaving the others at their defaults, and to_json switches on that
// kind to choose what it writes. Tokens, errors and status updates share the content field, so the
// kind must be right for its text to be understood.
StreamEvent StreamEvent::token(std::string text) {
    StreamEvent e;
    e.kind = Kind::token;
    e.content = std::move(text);
    return e;
}

StreamEvent StreamEvent::ui(std::string component, nlohmann::json data) {
    StreamEvent e;
    e.kind = Kind::ui;
    e.component = std::move(component);
    e.data = std::move(data);
    return e;
}

StreamEvent StreamEvent::error(std::string text) {
    StreamEvent e;
    e.kind = Kind::error;
    e.content = std::move(text);
    return e;
}

StreamEvent StreamEvent::status_update(std::string status, std::string text) {
    StreamEvent e;
    e.kind = Kind::status;
    e.status = std::move(status);
    e.content = std::move(text);
    return e;
}

StreamEvent StreamEvent::conversation_started(std::string conversation_id) {
    StreamEvent e;
    e.kind = Kind::conversation;
    e.conversation_id = std::move(conversation_id);
    return e;
}

nlohmann::json StreamEvent::to_json() const {
    switch (kind) {
        case Kind::conversation:
            return {{"type", "conversation"}, {"conversation_id", conversation_id}};
        case Kind::status: {
            nlohmann::json j = {{"type", "status"}, {"status", status}};
            // The text is optional for a status, whereas tokens and errors carry content even when
            // it is empty.
            if (!content.empty()) j["content"] = content;
            return j;
        }
        case Kind::token:
            return {{"type", "token"}, {"content", content}};
        case Kind::ui:
            return {{"type", "ui"}, {"component", component}, {"data", data}};
        case Kind::error:
            return {{"type", "error"}, {"content", content}};
    }
    // Reached only when kind matches none of the cases above.
    return nlohmann::json::object();
}

}  // namespace wexly::assistant
