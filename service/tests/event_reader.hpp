// Reads an open /api/events answer as it arrives, for tests of the change stream.
#pragma once

#include "raw_http_stream.hpp"
#include "test_server.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace wexly::testing {

struct SentEvent {
    std::int64_t id = 0;
    nlohmann::json data;
};

// An open /api/events answer, read as it arrives.
class EventReader {
public:
    EventReader(const TestServer& server, const std::string& token, const std::string& last_event_id = "")
        : raw_(server.port()) {
        std::string headers =
            std::string("X-API-Key: ") + kTestApiKey + "\r\nAuthorization: Bearer " + token + "\r\n";
        if (!last_event_id.empty()) headers += "Last-Event-ID: " + last_event_id + "\r\n";
        raw_.get("/api/events", headers);
    }

    // Reads until `count` events with data have arrived (false if the stream ends or stalls first).
    bool wait_for(std::size_t count) {
        while (events().size() < count) {
            if (!raw_.read_more()) return false;
        }
        return true;
    }
    // Reads until the stream has said where it stands (its first frames are all sent by then).
    bool wait_until_open() { return raw_.read_until("retry: 3000\nid: "); }

    std::vector<SentEvent> events() const {
        static const std::regex frame(R"(id: (\d+)\ndata: (\{[^\n]*\})\n\n)");
        std::vector<SentEvent> out;
        const auto& text = raw_.received();
        for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it)
            out.push_back({std::stoll((*it)[1]), nlohmann::json::parse((*it)[2].str())});
        return out;
    }
    RawHttpStream& raw() { return raw_; }

private:
    RawHttpStream raw_;
};

}  // namespace wexly::testing
