// A client for OpenAI-compatible chat-completion servers: posts one streamed request and hands
// the answer's text on piece by piece as it arrives, over plain HTTP or TLS.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "wexly/assistant_config.hpp"

namespace wexly::assistant {

struct ModelServer {
    ModelServerUrl url;
    std::string api_key;  // sent as a bearer token when not empty; never logged
    std::chrono::seconds timeout{30};
};

struct ModelMessage {
    std::string role;  // system, user or assistant
    std::string content;
};

struct CompletionRequest {
    std::string model;
    std::vector<ModelMessage> messages;
    std::optional<double> temperature;
    int max_tokens = 1024;
};

// Why an answer could not be had, in words fit for the user: "The language model at
// 127.0.0.1:11434 did not answer within 30 s".
class ModelFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CompletionEnd { finished, stopped };

// Sends `request` with streaming on. `on_text` gets each piece of the answer the moment it is
// read; when it returns false, or `stop` is requested, the connection is closed at once and the
// result is `stopped`. Every fault (unreachable, error status, unreadable or cut stream, silence
// longer than the server's timeout) throws ModelFault.
CompletionEnd stream_completion(const ModelServer& server, const CompletionRequest& request,
                                const std::function<bool(std::string_view)>& on_text, std::stop_token stop);

}  // namespace wexly::assistant
