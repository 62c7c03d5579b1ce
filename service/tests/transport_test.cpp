// The transport's bounds and gates against the real server: head and body limits and
// deadlines, idle connections, pipelining, Range, host names, origins and body types.
#include "bare_server.hpp"
#include "raw_http_stream.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Sends `raw` on a fresh connection and returns everything received until the server closes.
std::string exchange(int port, const std::string& raw) {
    // The read below ends only when the server hangs up, so `raw` should finish with a request
    // that says "Connection: close" or be one the server refuses and cuts.
    RawHttpStream stream(port);
    stream.send(raw);
    stream.read_to_end();
    return stream.received();
}

// `extra_headers` is pasted between whole header lines, so each field in it must end with its own
// "\r\n". The closing "Connection: close" is what lets exchange() return as soon as the answer is
// complete.
std::string ping_request(const std::string& extra_headers = "") {
    return "GET /api/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kBareKeyHeader + extra_headers +
           "Connection: close\r\n\r\n";
}

class Transport : public ::testing::Test {
protected:
    // Only routes are set here. The server is not started, so that each test can still change
    // `server_.options` or add routes before it calls start().
    Transport() {
        server_.router.get(
            "/api/ping",
            [](wexly::RequestContext& ctx) {
                ctx.reply_json(200, {{"ok", true}});
            },
            wexly::Access::anyone);
        server_.router.get(
            "/api/peer",
            [](wexly::RequestContext& ctx) {
                ctx.reply_json(200, {{"address", ctx.client_address()}});
            },
            wexly::Access::anyone);
        server_.router.post(
            "/api/echo",
            [](wexly::RequestContext& ctx) {
                // Answers the body's length, not its text, so a caller can tell exactly how many
                // bytes the server took as the body.
                ctx.reply_json(200, {{"length", ctx.request.body.size()}});
            },
            wexly::Access::anyone);
    }

    // GoogleTest builds a new fixture for each test, so options and routes set in one test never
    // reach another.
    BareServer server_;
};

TEST_F(Transport, HeadsAreBoundedInSizeAndFieldCount) {
    server_.start();
    std::string many, huge = "X-Big: " + std::string(20 * 1024, 'b') + "\r\n", flood;
    // 200 fields of at most 16 bytes come to about 3 KB, far less than the single 20 KiB field, so
    // this case is refused for its number of fields and `huge` for its size.
    for (int i = 0; i < 200; ++i) many += "X-Field-" + std::to_string(i) + ": v\r\n";
    for (int i = 0; i < 1000; ++i)
        flood += "X-Flood-" + std::to_string(i) + ": " + std::string(1024, 'f') + "\r\n";
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "X-Field-" + std::to_string(i) + ": v\r\n";
    struct Case {
        const char* name;
        std::string headers;
        int status;
    };
    for (const auto& c : {Case{"20 fields", twenty, 200}, Case{"200 fields", many, 431},
                          Case{"one 20 KiB field", huge, 431}, Case{"1 MiB of fields", flood, 431}}) {
        auto answer = first_answer(exchange(server_.port(), ping_request(c.headers)));
        EXPECT_EQ(answer.status, c.status) << c.name;
        if (c.status != 200) {
            // A refusal still carries a JSON body with a text `detail`; parse() throws on anything
            // else, which fails the test.
            EXPECT_TRUE(json::parse(answer.body).at("detail").is_string()) << c.name;
        }
    }
    EXPECT_EQ(first_answer(exchange(server_.port(), ping_request())).status, 200) << "still serving";
}

// Refused as soon as the head is read: the test never sends a body, and the answer comes anyway.
TEST_F(Transport, ImpossibleBodyLengthsAreRefusedAtOnce) {
    server_.start();
    // The first length has 20 digits and exceeds the largest 64-bit number, 18446744073709551615.
    // The second is a valid number but too long a body, and the last two are not lengths at all.
    // Either 413 or 400 will do, since the test fixes the refusal and not which check makes it.
    for (const char* length : {"99999999999999999999", "3000000", "-1", "12, 13"}) {
        RawHttpStream stream(server_.port());
        stream.send("POST /api/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kBareKeyHeader +
                    "Content-Type: application/json\r\nContent-Length: " + length + "\r\n\r\n");
        // Waits for the end of the answer's head only. A server that first waited for the
        // announced body would send nothing, and this read would fail.
        ASSERT_TRUE(stream.read_until("\r\n\r\n")) << length;
        int status = first_answer(stream.received()).status;
        EXPECT_TRUE(status == 413 || status == 400) << length << " answered " << status;
    }
}

TEST_F(Transport, SlowHeadsAreCutAtAFixedDeadlineAndDelayNobody) {
    // Options count only if set before start(). Two workers against 40 unfinished heads means that
    // a head which held a worker while incomplete would leave none for the ping below.
    server_.options.workers = 2;
    server_.options.deadlines.head = std::chrono::seconds(1);
    server_.start();
    std::vector<std::unique_ptr<RawHttpStream>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawHttpStream>(server_.port()));
        slow.back()->send("GET /api/ping HTTP/1.1\r\nHo");
    }
    EXPECT_EQ(first_answer(exchange(server_.port(), ping_request())).status, 200);

    // A byte every 100 ms would finish this head after 6 s; the 1 s deadline is not renewed by each byte.
    RawHttpStream trickle(server_.port());
    // These are 81 bytes, so sending them singly takes about 8 s. The blank line that ends a head
    // is left out, so the server never has a complete request to answer and can only cut the
    // connection.
    std::string head =
        "GET /api/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(30, 's') + "\r\n";
    std::size_t sent = 0;
    // Ends either because the server hung up, with bytes left over, or because all were sent,
    // which the check below counts as a failure. With a 1 s deadline about ten bytes should get
    // through.
    while (sent < head.size() && !trickle.peer_closed()) {
        trickle.send(head.substr(sent++, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(sent, head.size()) << "the server waited for the whole trickle";
}

TEST_F(Transport, IdleKeepAliveConnectionsHoldNoWorker) {
    server_.options.workers = 2;
    server_.start();
    std::vector<std::unique_ptr<RawHttpStream>> idle;
    // Without "Connection: close" an HTTP/1.1 connection stays open after its answer. Each answer
    // is read before the next connection is made, so if an idle connection kept its worker, the
    // third round would already stall with two workers.
    for (int i = 0; i < 16; ++i) {
        idle.push_back(std::make_unique<RawHttpStream>(server_.port()));
        idle.back()->send("GET /api/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kBareKeyHeader + "\r\n");
        ASSERT_TRUE(idle.back()->read_until("{\"ok\":true}"));
    }
    EXPECT_EQ(first_answer(exchange(server_.port(), ping_request())).status, 200);
}

TEST_F(Transport, RequestsWhoseClientLeftWhileTheyWaitedAreNotCarriedOut) {
    server_.options.workers = 1;
    std::promise<void> started, release;
    // A shared_future can be copied, so the handler keeps its own copy to wait on.
    auto held = release.get_future().share();
    // Atomic because the handler counts on a server thread while the test reads the value from its
    // own.
    std::atomic<int> carried_out{0};
    server_.router.get(
        "/api/hold",
        [&started, held](wexly::RequestContext& ctx) {
            // A promise can be set only once and throws the second time, so this route serves a
            // single request per test.
            started.set_value();
            held.wait();
            ctx.reply_no_content();
        },
        wexly::Access::anyone);
    server_.router.post(
        "/api/count",
        [&carried_out](wexly::RequestContext& ctx) {
            ctx.reply_json(200, {{"count", ++carried_out}});
        },
        wexly::Access::anyone);
    server_.start();

    RawHttpStream holder(server_.port());
    holder.get("/api/hold", kBareKeyHeader);
    started.get_future().wait();  // the only worker is busy: what comes next waits in the queue
    {
        // Lives only to the end of this block, where its destruction drops the connection while
        // the request is still queued.
        RawHttpStream gone(server_.port());
        gone.post("/api/count", kBareKeyHeader, "{}");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // queued before it hangs up
    }
    RawHttpStream stays(server_.port());
    stays.post("/api/count", kBareKeyHeader, "{}");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the hang-up is seen meanwhile
    // Released only after both posts are queued and the hang-up has had time to be noticed.
    // Earlier, the worker could pick up the abandoned request before the server knew that its
    // client had left.
    release.set_value();

    stays.read_to_end();
    // The handler answers the count after adding to it. Had the abandoned request run first, this
    // one would read 2.
    EXPECT_EQ(first_answer(stays.received()).body, "{\"count\":1}");
    EXPECT_EQ(carried_out.load(), 1);
    holder.read_to_end();
    EXPECT_EQ(first_answer(holder.received()).status, 204);
}

TEST_F(Transport, PipelinedRequestsAreEachAnsweredInOrder) {
    server_.start();
    std::string body = R"({"text":"hello"})";
    // Three requests go out in one write. The body is 16 bytes, and a server that took fewer would
    // read the rest as the start of the next request. The unknown path in the middle must yield a
    // 404 without ending the connection; only the last request asks to close it.
    std::string raw = "POST /api/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kBareKeyHeader +
                      "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\n\r\n" + body + "GET /api/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                      kBareKeyHeader + "\r\n" + ping_request();
    std::string received = exchange(server_.port(), raw);
    auto echo = received.find("{\"length\":16}");
    auto missing = received.find("HTTP/1.1 404");
    auto ping = received.find("{\"ok\":true}");
    ASSERT_NE(echo, std::string::npos) << received;
    ASSERT_NE(missing, std::string::npos) << received;
    ASSERT_NE(ping, std::string::npos) << received;
    // All answers share one byte stream, so a smaller offset means an earlier answer.
    EXPECT_LT(echo, missing);
    EXPECT_LT(missing, ping);
}

TEST_F(Transport, RangeIsIgnoredOnApiAnswers) {
    server_.start();
    // If the range were honoured, the answer would be a 206 with the four bytes {"ok instead of
    // the whole object.
    auto answer = first_answer(exchange(server_.port(), ping_request("Range: bytes=0-3\r\n")));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "{\"ok\":true}");
}

TEST_F(Transport, HandlersSeeThePeerAddress) {
    server_.start();
    auto answer = first_answer(exchange(server_.port(), "GET /api/peer HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                                            kBareKeyHeader + "Connection: close\r\n\r\n"));
    // Compared whole, so the address must come without a port and not in a mapped form such as
    // ::ffff:127.0.0.1.
    EXPECT_EQ(answer.body, "{\"address\":\"127.0.0.1\"}");
}

TEST(Gates, OnlyConfiguredHostNamesAreAnswered) {
    TestServer server([](wexly::Config& config) { config.allowed_hosts = {"wexly.example.com"}; });
    std::string port = std::to_string(server.port());
    struct Case {
        std::string host_line;
        int status;
    };
    // No user is signed in, so 401 means the request got past the host check and 421 means it did
    // not. Names are compared whole, whatever their case and with or without a port: a permitted
    // name followed by ".evil" is refused, and so is a bracket left open. The last row puts
    // another field in place of Host, which leaves the request without one.
    for (const auto& c :
         {Case{"Host: 127.0.0.1:" + port, 401}, Case{"Host: localhost:" + port, 401},
          Case{"Host: LocalHost", 401}, Case{"Host: [::1]:" + port, 401},
          Case{"Host: wexly.example.com", 401}, Case{"Host: evil.example:" + port, 421},
          Case{"Host: 127.0.0.1.evil.example", 421}, Case{"Host: wexly.example.com.evil", 421},
          Case{"Host: [::1", 421}, Case{"X-No-Host: 1", 400}}) {
        auto answer = first_answer(exchange(server.port(), "GET /api/auth/me HTTP/1.1\r\n" + c.host_line +
                                                               "\r\nX-API-Key: " + kTestApiKey +
                                                               "\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(answer.status, c.status) << c.host_line;
        EXPECT_TRUE(json::parse(answer.body).at("detail").is_string()) << c.host_line;
    }
}

TEST(Gates, RequestsFromOriginsNotAllowedAreRefusedAndNotCarriedOut) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    // The server's own origin includes its port, which is known only at run time.
    std::string own = "http://127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string origin;
        int status;
    };
    for (const auto& row :
         {Case{"http://evil.example", 403}, Case{"null", 403}, Case{"wexly://localhost.evil", 403},
          Case{"wexly://localhost", 201}, Case{own, 201}}) {
        // This replaces all of the client's default headers, so the key and the token have to be
        // given again beside the new Origin.
        c->set_default_headers({{"X-API-Key", kTestApiKey},
                                {"Authorization", "Bearer " + account.token},
                                {"Origin", row.origin}});
        // The column is named after its origin, so the listing at the end shows which requests
        // took effect.
        auto result = post_json(*c, "/api/tasks/columns", {{"name", "From " + row.origin}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, row.status) << row.origin;
        if (row.status == 403) {
            EXPECT_EQ(json_of(result).at("detail"), "Origin not allowed");
        }
    }
    // A status of 403 alone would not prove that nothing was written, so the stored names are read
    // back. "evil" covers two of the refused rows and "From null" the third. The client is new, so
    // it does not send the last row's Origin.
    auto names = json_of(server.client(account.token)->Get("/api/tasks/columns")).dump();
    EXPECT_EQ(names.find("evil"), std::string::npos) << names;
    EXPECT_EQ(names.find("From null"), std::string::npos) << names;
    EXPECT_NE(names.find("From wexly://localhost"), std::string::npos) << names;
}

TEST(Gates, ApiBodiesMustBeDeclaredJson) {
    TestServer server;
    auto c = server.client();
    // The credentials are wrong on purpose: 401 shows that the body was accepted and reached the
    // login, 415 that its type stopped it before.
    std::string login = json{{"email", "nobody@example.com"}, {"password", "wrong password"}}.dump();
    struct Case {
        const char* type;
        int status;
    };
    // The media type is matched whole and without regard to case, and parameters after it are
    // allowed: "application/jsonx" fails although it begins with the right name.
    for (const auto& row : {Case{"text/plain", 415}, Case{"application/x-www-form-urlencoded", 415},
                            Case{"multipart/form-data; boundary=x", 415}, Case{"application/jsonx", 415},
                            Case{"application/json", 401}, Case{"Application/JSON; charset=utf-8", 401}}) {
        auto result = c->Post("/api/auth/login", login, row.type);
        ASSERT_TRUE(result) << row.type;
        EXPECT_EQ(result->status, row.status) << row.type;
    }
    // No type at all: refused too, since the client always declares its JSON.
    auto untyped = first_answer(exchange(
        server.port(),
        "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-Key: " + std::string(kTestApiKey) +
            "\r\nContent-Length: " + std::to_string(login.size()) + "\r\nConnection: close\r\n\r\n" + login));
    EXPECT_EQ(untyped.status, 415);
}

}  // namespace
