// One exchange with a model server on a private event loop on the calling thread: each step
// waits for its own handler, so time-outs and the reader leaving (posted from other threads)
// end any wait at once.
#include "assistant/model/model_client.hpp"

#include "assistant/model/completion_stream.hpp"
#include "assistant/text_tools.hpp"
#include "http/fair_work_queue.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>

#include <array>

namespace wexly::assistant {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

// An error answer is read only this far: enough for the server's reason.
constexpr std::size_t kMaxErrorBody = 64 * 1024;
// Bounds the whole body of one answer, over all its reads. Going past it makes the read fail,
// which ends the exchange as a fault.
constexpr std::uint64_t kMaxAnswerBody = 64 * 1024 * 1024;

std::string request_body(const CompletionRequest& request) {
    nlohmann::json messages = nlohmann::json::array();
    for (const auto& m : request.messages) messages.push_back({{"role", m.role}, {"content", m.content}});
    nlohmann::json body = {{"model", request.model},
                           {"messages", std::move(messages)},
                           {"stream", true},
                           {"max_tokens", request.max_tokens}};
    // Left out when the user set none, so the server applies its own default.
    if (request.temperature) body["temperature"] = *request.temperature;
    // Invalid UTF-8 in a message is replaced by U+FFFD; the default handler would throw and lose
    // the whole request over one bad byte.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The reason an error answer gives, when it gives one in the usual {"error": {"message": ...}} form.
std::string reason_in(const std::string& body) {
    // Parsing without exceptions gives a discarded value for text that is not JSON, such as an
    // HTML error page. That is no object, so the reason stays empty.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    std::string reason;
    if (parsed.is_object()) {
        auto error = parsed.find("error");
        if (error != parsed.end() && error->is_object() && error->contains("message") &&
            (*error)["message"].is_string())
            reason = (*error)["message"].get<std::string>();
        else if (error != parsed.end() && error->is_string())
            reason = error->get<std::string>();
        else if (parsed.contains("detail") && parsed["detail"].is_string())
            reason = parsed["detail"].get<std::string>();
    }
    return utf8_prefix(trim(reason), 200);
}

// One request and its answer. run goes through the steps in order, each started and awaited by
// wait_for and judged by check, which throws ModelFault for a failure or Stopped when the reader
// has left. It keeps only a reference to the server, which must outlive it.
class Exchange {
public:
    Exchange(const ModelServer& server, std::stop_token stop) : server_(server), stop_(std::move(stop)) {}

    [[noreturn]] void fail(const std::string& what) const {
        auto text = "The language model at " + server_.url.address() + " " + what + ".";
        // A server may quote the key it refused; the text is shown and logged, the key never.
        const auto& key = server_.api_key;
        // An empty key is skipped because it would be found at each position.
        for (auto at = key.empty() ? std::string::npos : text.find(key); at != std::string::npos;
             at = text.find(key, at))
            text.replace(at, key.size(), "[key]");
        throw ModelFault(text);
    }

    // Runs the loop until `start`'s operation has completed, then says how it ended.
    template <typename Start>
    beast::error_code wait_for(Start start) {
        std::optional<beast::error_code> result;
        // The extra arguments are dropped, so one handler serves connecting, handshakes, reads and
        // writes alike.
        start([&result](beast::error_code error, auto&&...) { result = error; });
        // run_one may run some other handler, such as the posted cancel, so the loop goes on until
        // this operation has reported. Returning earlier would leave the handler with a reference
        // to a dead local.
        while (!result) {
            io_.run_one();
            // A loop that runs out of work stops, and run_one then does nothing until a restart.
            // Without it the next step would wait forever.
            if (io_.stopped()) io_.restart();
        }
        return *result;
    }

    // The flag is set when the posted cancel runs; asking the token as well covers the moment
    // between the request and that handler.
    bool stopped() const { return stopped_ || stop_.stop_requested(); }

    // Names the failure of one step in the user's words.
    void check(beast::error_code error, const char* during) {
        if (!error) return;
        // Comes before the other cases, because a cancelled operation also ends with an error and
        // would otherwise be shown as a server failure.
        if (stopped()) throw Stopped{};
        if (error == beast::error::timeout)
            fail("did not answer within " + std::to_string(server_.timeout.count()) + " s");
        // The step's name selects the wording, so callers must pass exactly "reading" or
        // "handshake" to get these sentences. Sending the request passes "connecting" and falls to
        // the last line.
        if (std::string_view(during) == "reading")
            fail(error == http::error::end_of_stream || error == http::error::partial_message ||
                         error == net::error::eof || error == net::error::connection_reset
                     ? "stopped in the middle of its answer"
                     : "stopped in the middle of its answer (" + error.message() + ")");
        if (std::string_view(during) == "handshake")
            fail("could not be reached securely (" + error.message() + ")");
        fail("could not be reached (" + error.message() + ")");
    }

    template <typename Stream>
    CompletionEnd run(Stream& stream, const CompletionRequest& request,
                      const std::function<bool(std::string_view)>& on_text);

    struct Stopped {};

    net::io_context io_;
    const ModelServer& server_;
    std::stop_token stop_;
    // Written and read on the thread that runs the loop, so it needs no atomic.
    bool stopped_ = false;
};

template <typename Stream>
CompletionEnd Exchange::run(Stream& stream, const CompletionRequest& request,
                            const std::function<bool(std::string_view)>& on_text) {
    // The TCP stream itself, with or without TLS around it. Time-outs and cancelling work at this
    // level, which lets both kinds share the code below.
    auto& lowest = beast::get_lowest_layer(stream);
    const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(server_.timeout);
    // Declared before the stop callback that refers to it, so the callback is unregistered before
    // the resolver is destroyed.
    tcp::resolver resolver(io_);
    // Cancels whatever is under way the moment the reader goes; the cancel itself runs on the loop.
    std::stop_callback on_stop(stop_, [this, &lowest, &resolver] {
        // The stop request may come from another thread, and these objects must not be used from
        // two threads at once. Posting moves the cancel to the loop's thread and also wakes a
        // waiting run_one.
        net::post(io_, [this, &lowest, &resolver] {
            stopped_ = true;
            resolver.cancel();
            lowest.cancel();
        });
    });
    try {
        // If the reader left before the callback was registered, the cancel would find nothing
        // under way, so no step may start.
        if (stopped()) return CompletionEnd::stopped;
        tcp::resolver::results_type endpoints;
        check(wait_for([&](auto done) {
                  resolver.async_resolve(
                      server_.url.host, server_.url.port,
                      [&endpoints, done](beast::error_code error, tcp::resolver::results_type r) {
                          // Kept here because the handler of wait_for drops everything but the
                          // error.
                          endpoints = std::move(r);
                          done(error);
                      });
              }),
              "connecting");
        lowest.expires_after(timeout);
        check(wait_for([&](auto done) { lowest.async_connect(endpoints, done); }), "connecting");
        beast::error_code ignored;
        lowest.socket().set_option(tcp::no_delay(true), ignored);  // each token goes out on its own
        // Decided at compile time, since a plain tcp_stream has no async_handshake to call.
        if constexpr (!std::is_same_v<Stream, beast::tcp_stream>) {
            lowest.expires_after(timeout);
            check(wait_for([&](auto done) { stream.async_handshake(ssl::stream_base::client, done); }),
                  "handshake");
        }

        http::request<http::string_body> post{http::verb::post, server_.url.path + "/chat/completions", 11};
        post.set(http::field::host, server_.url.address());
        post.set(http::field::content_type, "application/json");
        post.set(http::field::accept, "text/event-stream");
        if (!server_.api_key.empty()) post.set(http::field::authorization, "Bearer " + server_.api_key);
        post.body() = request_body(request);
        // Sets the Content-Length from the body, so it must follow the line that fills it.
        post.prepare_payload();
        lowest.expires_after(timeout);
        check(wait_for([&](auto done) { http::async_write(stream, post, done); }), "connecting");

        beast::flat_buffer buffer;
        // This body type writes into memory the caller supplies, so text can be passed on while
        // the rest is still under way.
        http::response_parser<http::buffer_body> parser;
        parser.body_limit(kMaxAnswerBody);
        lowest.expires_after(timeout);
        check(wait_for([&](auto done) { http::async_read_header(stream, buffer, parser, done); }), "reading");

        std::array<char, 16 * 1024> chunk;
        // Returns the next part of the body as a view into chunk, valid only until the next call
        // overwrites it. The time-out starts anew for each read: with 60 s, an answer may take
        // minutes as long as no single wait exceeds 60 s.
        auto read_piece = [&]() -> std::string_view {
            parser.get().body().data = chunk.data();
            parser.get().body().size = chunk.size();
            lowest.expires_after(timeout);
            auto error = wait_for([&](auto done) { http::async_read_some(stream, buffer, parser, done); });
            // Means only that chunk is full; the next call goes on from there.
            if (error == http::error::need_buffer) error = {};
            check(error, "reading");
            // The parser leaves the unused space in size: 384 left of 16384 means 16000 bytes were
            // read.
            return {chunk.data(), chunk.size() - parser.get().body().size};
        };

        const unsigned status = parser.get().result_int();
        if (status < 200 || status > 299) {
            std::string body;
            // Only a ModelFault is swallowed, and the part already read is still searched for a
            // reason. Stopped passes through to the outer handler, so a reader who leaves here is
            // not told of a failure.
            try {
                while (!parser.is_done() && body.size() < kMaxErrorBody) body += read_piece();
            } catch (const ModelFault&) {
                // The status says enough when the reason cannot be read.
            }
            auto reason = reason_in(body);
            fail("answered with status " + std::to_string(status) +
                 (reason.empty() ? "" : " (" + reason + ")"));
        }

        CompletionStreamReader reader;
        while (!parser.is_done()) {
            std::vector<std::string> pieces;
            try {
                pieces = reader.feed(read_piece());
            } catch (const CompletionStreamError& problem) {
                // Adds the server's address and turns the reader's complaint into the ModelFault
                // that callers expect.
                fail(problem.what());
            }
            for (const auto& piece : pieces) {
                if (!on_text(piece)) return CompletionEnd::stopped;
            }
            // Ends at "[DONE]" without waiting for the body to close, which a server may delay.
            if (reader.done()) return CompletionEnd::finished;
        }
        // The body ended without "[DONE]". A finish reason seen earlier still makes the answer
        // complete; without one it was cut short.
        if (!reader.finished()) fail("stopped in the middle of its answer");
        return CompletionEnd::finished;
    } catch (const Stopped&) {
        return CompletionEnd::stopped;
    }
}

}  // namespace

// Blocks the calling thread until the answer ends and calls on_text on that same thread. Returns
// stopped when the reader left or on_text gave false, and throws ModelFault for a failed exchange.
CompletionEnd stream_completion(const ModelServer& server, const CompletionRequest& request,
                                const std::function<bool(std::string_view)>& on_text, std::stop_token stop) {
    // The model server takes its time; the worker's turn is for handlers with work to do.
    OutsideTurn waiting_on_the_model;
    // Declared before either stream, which uses its event loop and so must be destroyed first.
    Exchange exchange(server, std::move(stop));
    if (!server.url.https) {
        beast::tcp_stream stream(exchange.io_);
        return exchange.run(stream, request, on_text);
    }
    // The system's trusted authorities, and the certificate must name the configured host.
    ssl::context tls(ssl::context::tls_client);
    tls.set_default_verify_paths();
    tls.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(exchange.io_, tls);
    // The host name goes out in the first handshake message, so a server with several names can
    // pick the matching certificate; it has to be set before run starts the handshake.
    if (!SSL_set_tlsext_host_name(stream.native_handle(), server.url.host.c_str()))
        exchange.fail("could not be reached securely (the host name is not usable for TLS)");
    stream.set_verify_callback(ssl::host_name_verification(server.url.host));
    return exchange.run(stream, request, on_text);
}

}  // namespace wexly::assistant
