// Any bytes as one HTTP request, read by the server's parser within its limits and answered by
// the whole request pipeline and the real routes over a real database: every request gets an
// answer, and nothing crashes, hangs or trips a sanitizer. Requests with the API key
// "fuzz-key" and the bearer token "fuzz" reach the handlers as one signed-in user.
#include "app.hpp"
#include "assistant/bounded_assistant.hpp"
#include "assistant/deterministic_assistant.hpp"
#include "errors.hpp"
#include "http/event_stream.hpp"
#include "http/limits.hpp"
#include "http/request_head.hpp"
#include "http/request_pipeline.hpp"
#include "routes/routes.hpp"
#include "store/migrations.hpp"
#include "store/user_repository.hpp"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace bhttp = boost::beast::http;

std::filesystem::path fresh_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wexly-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

wexly::Config fuzz_config(const std::filesystem::path& dir) {
    wexly::Config config;
    config.db_path = dir / "fuzz.db";
    config.secret_key_file = dir / "secret.key";
    config.api_key = "fuzz-key";
    config.workers = 2;
    return config;
}

wexly::Database& migrated(wexly::Database& db) {
    auto connection = db.acquire();
    wexly::migrate(*connection);
    return db;
}

// Everything the pipeline needs, made once for the whole run.
struct Service {
    Service()
        : sodium(),
          config(fuzz_config(fresh_directory())),
          db(config.db_path, 4),
          secrets(config.secret_key_file),
          hub(db),
          services{config, migrated(db), secrets,
                   std::make_shared<wexly::assistant::BoundedAssistant>(
                       std::make_shared<wexly::assistant::DeterministicAssistant>()),
                   hub},
          pipeline(options(), router, [this](const std::string& token) {
              if (token != "fuzz") throw wexly::unauthorized("Invalid or expired token");
              return user_id;
          }) {
        auto lease = db.acquire();
        user_id = wexly::UserRepository(*lease).create("fuzz@example.com", "-", "Fuzz")->id;
        wexly::register_routes(router, services);
    }

    wexly::ServerOptions options() {
        wexly::ServerOptions options;
        options.api_key = config.api_key;
        return options;
    }

    wexly::SodiumReady sodium;
    wexly::Config config;
    wexly::Database db;
    wexly::SecretBox secrets;
    wexly::ChangeHub hub;
    wexly::Services services;
    wexly::Router router;
    wexly::RequestPipeline pipeline;
    std::string user_id;
};

// Made once for the whole run; its files stay behind for a look at what the run wrote.
Service& service() {
    static Service made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& answering = service();
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(wexly::kMaxHeaderBytes));
    parser.body_limit(wexly::kMaxBodyBytes);
    parser.eager(true);
    boost::beast::error_code error;
    std::size_t used = 0;
    while (used < size && !parser.is_done() && !error) {
        auto n = parser.put(boost::asio::buffer(data + used, size - used), error);
        if (n == 0 && !error) break;
        used += n;
    }
    if (!parser.is_done() && !error) parser.put_eof(error);
    if (error || !parser.is_done()) return 0;

    wexly::HttpRequest request;
    request.client_address = "127.0.0.1";
    if (wexly::take_head(parser.get(), request)) return 0;
    request.body = std::move(parser.get().body());
    wexly::HttpResponse response = answering.pipeline.answer(request);
    if (response.status < 100 || response.status > 599) __builtin_trap();
    if (response.stream) {
        // A reader that has left at once: the producer must stop instead of waiting for it.
        auto gone = std::make_shared<wexly::EventChannel>();
        gone->close();
        if (response.stream->attach)
            response.stream->attach(gone);
        else
            response.stream->produce(*gone);
    }
    return 0;
}
