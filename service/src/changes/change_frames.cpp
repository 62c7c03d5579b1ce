// Change events in and out of JSON.
#include "changes/change_frames.hpp"

#include <nlohmann/json.hpp>

namespace wexly {

// Renders events, resyncs and positions as server-sent event text, and parses announcements back
// into events. Each frame built here has an id line, which a reconnecting client sends back as
// Last-Event-ID, and ends with the blank line that closes it.
std::string change_frame(const ChangeEvent& event) {
    nlohmann::json data = {
        {"kind", event.kind}, {"id", event.record_id}, {"op", event.op}, {"revision", event.revision}};
    return "id: " + std::to_string(event.id) + "\ndata: " + data.dump() + "\n\n";
}

std::string resync_frame(std::int64_t id) {
    return "id: " + std::to_string(id) + "\ndata: {\"kind\": \"resync\"}\n\n";
}

// Without a data line the client raises no message but still remembers the id.
std::string position_frame(std::int64_t id) { return "retry: 3000\nid: " + std::to_string(id) + "\n\n"; }

std::optional<ChangeEvent> change_from_announcement(std::string_view payload) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object.
    auto json = nlohmann::json::parse(payload, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        return ChangeEvent{json.at("event").get<std::int64_t>(), json.at("user_id").get<std::string>(),
                           json.at("kind").get<std::string>(),   json.at("id").get<std::string>(),
                           json.at("op").get<std::string>(),     json.at("revision").get<std::int64_t>()};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace wexly
