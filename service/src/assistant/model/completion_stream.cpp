// Line framing and the few members of a completion chunk the assistant needs; every other
// member (role, usage, reasoning text) is ignored.
#include "assistant/model/completion_stream.hpp"

#include "assistant/text_tools.hpp"
#include "wexly/bounded_json.hpp"

namespace wexly::assistant {
namespace {

// Turns the raw bytes of a streamed completion into pieces of answer text. feed cuts the bytes
// into lines and holds an unfinished one in pending_ until a later call completes it; read_line
// then parses one line, adds its text to the pieces and notes the signs that the answer is
// complete. A payload is parsed within these size and depth limits, and one that breaks them ends
// the stream with an error.
constexpr JsonLimits kChunkLimits{.max_bytes = CompletionStreamReader::kMaxLineBytes, .max_depth = 32};

// Takes the error either as an object with a text "message" or as plain text; other shapes, and
// blank messages, give the general wording.
std::string reported_error(const nlohmann::json& error) {
    std::string message;
    if (error.is_object() && error.contains("message") && error["message"].is_string())
        message = error["message"].get<std::string>();
    else if (error.is_string())
        message = error.get<std::string>();
    message = utf8_prefix(trim(message), 200);
    return message.empty() ? "reported an error in the middle of its answer"
                           : "reported an error in the middle of its answer: " + message;
}

}  // namespace

std::vector<std::string> CompletionStreamReader::feed(std::string_view bytes) {
    std::vector<std::string> pieces;
    while (!bytes.empty() && !done_) {
        const auto end = bytes.find('\n');
        if (end == std::string_view::npos) {
            // A line may be split anywhere: "data: [DO" waits here until "NE]" and its newline
            // arrive in a later call.
            pending_.append(bytes);
            if (pending_.size() > kMaxLineBytes) throw CompletionStreamError("sent a line too long to read");
            break;
        }
        pending_.append(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        // The line is taken out and pending_ cleared before parsing, because a moved-from string
        // has no guaranteed content and the next line starts there.
        std::string line = std::move(pending_);
        pending_.clear();
        read_line(line, pieces);
    }
    return pieces;
}

void CompletionStreamReader::read_line(std::string_view line, std::vector<std::string>& pieces) {
    // Lines may end in CRLF; the newline was already cut off by feed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comments, blank lines and the format's other fields carry nothing for us.
    if (!line.starts_with("data:")) return;
    const std::string payload = trim(line.substr(5));
    if (payload == "[DONE]") {
        done_ = true;
        return;
    }
    if (payload.empty()) return;
    auto parsed = parse_bounded_json(payload, kChunkLimits);
    auto* chunk = std::get_if<nlohmann::json>(&parsed);
    if (!chunk || !chunk->is_object()) throw CompletionStreamError("sent a stream that could not be read");
    if (auto error = chunk->find("error"); error != chunk->end() && !error->is_null())
        throw CompletionStreamError(reported_error(*error));
    auto choices = chunk->find("choices");
    if (choices == chunk->end() || !choices->is_array()) {
        throw CompletionStreamError("sent a stream that could not be read");
    }
    if (choices->empty()) return;  // usage-only chunks
    const auto& choice = (*choices)[0];
    if (!choice.is_object()) throw CompletionStreamError("sent a stream that could not be read");
    if (auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
        if (auto content = delta->find("content"); content != delta->end() && content->is_string()) {
            auto text = content->get<std::string>();
            if (!text.empty()) pieces.push_back(std::move(text));
        }
    }
    // A null reason, as sent while the answer is still going, does not count. A text reason marks
    // the answer as finished but does not stop the reading; only "[DONE]" does.
    if (auto reason = choice.find("finish_reason"); reason != choice.end() && reason->is_string())
        finish_reason_seen_ = true;
}

}  // namespace wexly::assistant
