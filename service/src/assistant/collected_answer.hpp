// Gathers a streamed answer into its full text and cards, for storing it or for
// answering in one JSON document.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "assistant/stream_event.hpp"

namespace wexly::assistant {

struct CollectedAnswer {
    std::string text;
    nlohmann::json ui_components = nlohmann::json::array();  // [{component, data}]

    void add(const StreamEvent& event) {
        if (event.kind == StreamEvent::Kind::token) {
            text += event.content;
        } else if (event.kind == StreamEvent::Kind::ui) {
            ui_components.push_back({{"component", event.component}, {"data", event.data}});
        }
    }
};

}  // namespace wexly::assistant
