// An OpenAI-compatible chat-completion server on loopback for tests: it records what it was
// asked and answers as the test scripts it (streamed pieces, error statuses, stalls, cuts).
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace wexly::testing {

// One streamed completion chunk carrying `text`, as a whole SSE frame.
inline std::string delta_frame(const std::string& text) {
    nlohmann::json chunk = {{"object", "chat.completion.chunk"},
                            {"choices", {{{"index", 0}, {"delta", {{"content", text}}}}}}};
    return "data: " + chunk.dump() + "\n\n";
}
inline const std::string kDoneFrame = "data: [DONE]\n\n";

// The frames of a whole answer: one chunk per piece, then [DONE].
inline std::vector<std::string> answer_frames(const std::vector<std::string>& pieces) {
    std::vector<std::string> frames;
    for (const auto& piece : pieces) frames.push_back(delta_frame(piece));
    frames.push_back(kDoneFrame);
    return frames;
}

class FakeModelServer {
public:
    // Writes the response; runs on the server's thread for each request.
    using Behaviour = std::function<void(const httplib::Request&, httplib::Response&)>;

    FakeModelServer() {
        server_.Post("/v1/chat/completions",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         Behaviour behaviour;
                         {
                             std::lock_guard lock(mutex_);
                             requests_.push_back(nlohmann::json::parse(request.body, nullptr, false));
                             authorizations_.push_back(request.get_header_value("Authorization"));
                             behaviour = behaviour_;
                         }
                         behaviour(request, response);
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the fake model server could not bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeModelServer() {
        server_.stop();
        thread_.join();
    }
    FakeModelServer(const FakeModelServer&) = delete;
    FakeModelServer& operator=(const FakeModelServer&) = delete;

    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
    int port() const { return port_; }

    void answer(Behaviour behaviour) {
        std::lock_guard lock(mutex_);
        behaviour_ = std::move(behaviour);
        requests_.clear();
        authorizations_.clear();
    }

    // Streams `pieces` (raw bytes, each written and flushed on its own, `gap` apart).
    void stream(std::vector<std::string> pieces,
                std::chrono::milliseconds gap = std::chrono::milliseconds(5)) {
        answer([pieces = std::move(pieces), gap](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/event-stream",
                                                  [pieces, gap](size_t, httplib::DataSink& sink) {
                                                      for (const auto& piece : pieces) {
                                                          if (!sink.write(piece.data(), piece.size()))
                                                              return false;
                                                          std::this_thread::sleep_for(gap);
                                                      }
                                                      sink.done();
                                                      return true;
                                                  });
        });
    }

    // Streams `first`, then leaves the stream to `then` (which returns false to close the connection
    // without the stream's end).
    void stream_then(std::string first, std::function<bool(httplib::DataSink&)> then) {
        answer([first = std::move(first), then = std::move(then)](const httplib::Request&,
                                                                  httplib::Response& response) {
            response.set_chunked_content_provider("text/event-stream",
                                                  [first, then](size_t, httplib::DataSink& sink) {
                                                      sink.write(first.data(), first.size());
                                                      return then(sink);
                                                  });
        });
    }

    // The whole answer `text`, streamed in pieces of a few bytes.
    void say(const std::string& text) {
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < text.size(); at += 12) pieces.push_back(text.substr(at, 12));
        stream(answer_frames(pieces), std::chrono::milliseconds(0));
    }

    void refuse(int status, std::string body) {
        answer([status, body = std::move(body)](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
    }

    std::vector<nlohmann::json> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> authorizations() const {
        std::lock_guard lock(mutex_);
        return authorizations_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Behaviour behaviour_;
    std::vector<nlohmann::json> requests_;
    std::vector<std::string> authorizations_;
};

}  // namespace wexly::testing
