// Reads a streamed chat completion as OpenAI-compatible servers send it: "data:" lines whose JSON
// carries choices[0].delta.content, ended by "data: [DONE]". Bytes go in as they arrive.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wexly::assistant {

// What was wrong with the stream, worded to follow "The language model at HOST:PORT ...".
class CompletionStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CompletionStreamReader {
public:
    // A line longer than this is no event a server would send.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    // The pieces of answer text in the lines that `bytes` completes, in order. Throws
    // CompletionStreamError for an unreadable line or an error the server reports in the stream.
    std::vector<std::string> feed(std::string_view bytes);

    // The server said the answer is complete ("[DONE]", or a finish reason before the body ended).
    bool finished() const { return done_ || finish_reason_seen_; }
    // "[DONE]" arrived: nothing after it is read.
    bool done() const { return done_; }

private:
    void read_line(std::string_view line, std::vector<std::string>& pieces);

    std::string pending_;
    bool done_ = false;
    bool finish_reason_seen_ = false;
};

}  // namespace wexly::assistant
