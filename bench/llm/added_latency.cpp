// How much time the service adds between a model server sending a token and the client
// receiving it: the real service in-process, a fake OpenAI-compatible server stamping each
// token as it writes it, and a client stamping it as it reads it. The same client reading the
// fake server directly gives the baseline of loopback and the fake's own cost.
#include "app.hpp"
#include "fake_model_server.hpp"
#include "raw_http_stream.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace wexly;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTokens = 200;
constexpr int kAnswers = 30;
constexpr auto kGap = std::chrono::milliseconds(2);

// Send times of the tokens of the answer being streamed, by token number.
std::array<std::atomic<Clock::rep>, kTokens> sent_at;

void stream_numbered_tokens(wexly::testing::FakeModelServer& fake) {
    fake.answer([](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < kTokens; ++i) {
                const auto frame = wexly::testing::delta_frame("t" + std::to_string(i) + " ");
                sent_at[i] = Clock::now().time_since_epoch().count();
                if (!sink.write(frame.data(), frame.size())) return false;
                std::this_thread::sleep_for(kGap);
            }
            const auto& done = wexly::testing::kDoneFrame;
            sink.write(done.data(), done.size());
            sink.done();
            return true;
        });
    });
}

// Reads one streamed answer and returns, per token, the time from its sending to its arrival.
std::vector<double> read_latencies(int port, const std::string& target, const std::string& headers,
                                   const std::string& body) {
    wexly::testing::RawHttpStream client(port);
    client.post(target, headers, body);
    const auto marker = [](int i) { return "\"t" + std::to_string(i) + " \""; };
    std::vector<double> latencies;
    int next = 0;
    // Token texts are unique ("t17 "); every token in what one read brought arrived at that moment.
    while (next < kTokens && client.read_until(marker(next))) {
        const auto now = Clock::now().time_since_epoch().count();
        while (next < kTokens && client.received().find(marker(next)) != std::string::npos) {
            latencies.push_back(static_cast<double>(now - sent_at[next].load()) / 1e6);
            ++next;
        }
    }
    client.read_to_end();
    return latencies;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size()));
    return values[std::min(index, values.size() - 1)];
}

void report(const char* label, const std::vector<double>& ms) {
    std::printf("%-34s %5zu tokens   p50 %6.3f ms   p99 %6.3f ms   max %6.3f ms\n", label, ms.size(),
                percentile(ms, 50), percentile(ms, 99), percentile(ms, 100));
}

}  // namespace

int main() {
    wexly::testing::FakeModelServer fake;
    stream_numbered_tokens(fake);

    auto dir = std::filesystem::temp_directory_path() / ("wexly-llm-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Config config;
    config.listen_host = "127.0.0.1";
    config.listen_port = 0;
    config.db_path = dir / "bench.db";
    config.secret_key_file = dir / "secret.key";
    config.api_key = "bench_api_key_0123456789_abcdefghijklmnopqrstuvwxyz";
    config.workers = 8;
    config.assistant.engine = AssistantConfig::Engine::openai;
    parse_model_server_url(fake.base_url(), config.assistant.server);
    config.assistant.model = "fake-model";

    int status = 0;
    {
        App app(config);
        const int port = app.bind();
        std::thread serving([&app] { app.run(); });

        httplib::Client http("127.0.0.1", port);
        http.set_default_headers({{"X-API-Key", config.api_key}});
        auto registered =
            http.Post("/api/auth/register",
                      R"({"email": "bench@example.com", "password": "bench password", "full_name": "Bench"})",
                      "application/json");
        const auto token =
            registered ? nlohmann::json::parse(registered->body, nullptr, false).value("access_token", "")
                       : std::string();
        if (token.empty()) {
            std::fprintf(stderr, "bench: could not register a user\n");
            status = 1;
        } else {
            const std::string headers =
                "X-API-Key: " + config.api_key + "\r\nAuthorization: Bearer " + token + "\r\n";
            const std::string question = R"({"role": "user", "content": "Count for me."})";
            const std::string completion = R"({"model": "fake-model", "stream": true, "messages": []})";
            std::vector<double> through_service, direct;
            for (int answer = 0; answer < kAnswers; ++answer) {
                auto a = read_latencies(port, "/api/chat/conversations?stream=true", headers, question);
                through_service.insert(through_service.end(), a.begin(), a.end());
                auto b = read_latencies(fake.port(), "/v1/chat/completions", "", completion);
                direct.insert(direct.end(), b.begin(), b.end());
            }
            if (through_service.size() != kTokens * kAnswers || direct.size() != kTokens * kAnswers) {
                std::fprintf(stderr, "bench: %zu and %zu of %d tokens arrived\n", through_service.size(),
                             direct.size(), kTokens * kAnswers);
                status = 1;
            } else {
                report("model server -> client (direct)", direct);
                report("model server -> service -> client", through_service);
                // The whole path through the service bounds what the service adds; the medians'
                // difference is what it adds typically. (Percentiles of two noisy paths do not subtract.)
                std::printf(
                    "added by the service: p50 %.3f ms; p99 at most %.3f ms (target: at most 2 ms at p99)\n",
                    percentile(through_service, 50) - percentile(direct, 50),
                    percentile(through_service, 99));
            }
        }
        app.stop();
        serving.join();
    }
    std::filesystem::remove_all(dir);
    return status;
}
