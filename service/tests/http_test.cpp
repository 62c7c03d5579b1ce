// The HTTP gates and shapes every endpoint shares: API key, bearer token, 404/405, body
// limits, malformed bodies and CORS.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Checks the rules that apply before and around every endpoint, each test against a server of its
// own. A request first needs the API key, then a bearer token, and only then do routing, body
// checks and the handler decide the answer. Clients made by the test server carry the key already,
// so tests of the key build a bare client instead. Refusals are JSON with a string `detail`, which
// the helper below extracts; a missing or non-string value throws and so fails the test.
std::string detail_of(const httplib::Result& result) {
    return json_of(result).at("detail").get<std::string>();
}

}  // namespace

TEST(Http, ApiKeyIsRequiredOnEveryApiPath) {
    TestServer server;
    httplib::Client bare("127.0.0.1", server.port());
    // The last path does not exist and still answers 401, not 404: the key is checked before the
    // route, so a caller without it cannot learn which paths there are.
    for (const char* path : {"/api/auth/me", "/api/tasks", "/api/no-such-thing"}) {
        auto result = bare.Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << path;
        EXPECT_EQ(detail_of(result), "Invalid API key");
    }
    httplib::Client wrong("127.0.0.1", server.port());
    // The right key with one character added, so matching only its beginning would let this
    // through. Login needs the key as well, although it needs no token.
    wrong.set_default_headers({{"X-API-Key", std::string(kTestApiKey) + "x"}});
    EXPECT_EQ(wrong.Post("/api/auth/login", "{}", "application/json")->status, 401);
}

TEST(Http, BearerTokenRefusals) {
    TestServer server;
    // This client sends the API key but no token, which gets past the first gate and gives a
    // different message.
    auto missing = server.client()->Get("/api/tasks");
    EXPECT_EQ(missing->status, 401);
    EXPECT_EQ(detail_of(missing), "Not authenticated");
    auto unknown = server.client("made-up-token")->Get("/api/tasks");
    EXPECT_EQ(unknown->status, 401);
    EXPECT_EQ(detail_of(unknown), "Invalid or expired token");
}

TEST(Http, ExpiredTokensAreRefused) {
    TestServer server;
    auto account = server.register_user();
    {
        // Ages all tokens directly in the store while the server is running. The inner scope
        // closes this second connection before the next request is sent.
        wexly::Database db(server.store(), 1);
        auto connection = db.acquire();
        connection->exec("UPDATE tokens SET expires_at_ms = 1");
    }
    auto result = server.client(account.token)->Get("/api/auth/me");
    EXPECT_EQ(result->status, 401);
    // Same words as for a token that never existed, so the answer does not reveal that this one
    // was once valid.
    EXPECT_EQ(detail_of(result), "Invalid or expired token");
}

TEST(Http, UnknownPathAndWrongMethod) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    // The token is valid here, so the request passes both gates and the 404 comes from routing.
    auto unknown = c->Get("/api/nothing/here");
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(detail_of(unknown), "Not found");
    EXPECT_EQ(c->Get("/elsewhere")->status, 404);  // no static_dir: nothing outside /api/
    // The path exists but does not take DELETE, hence 405 and not 404.
    auto wrong = c->Delete("/api/settings");
    EXPECT_EQ(wrong->status, 405);
    EXPECT_TRUE(json_of(wrong).at("detail").is_string());
}

TEST(Http, MalformedBodiesAre422WithAStringDetail) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    // Broken JSON, an array, a bare string and an empty body. The middle two are valid JSON, but
    // the endpoint wants an object.
    for (const char* body : {"{not json", "[1,2]", "\"text\"", ""}) {
        auto result = c->Post("/api/tasks", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422) << body;
        EXPECT_TRUE(json_of(result).at("detail").is_string());
    }
}

TEST(Http, BodiesOverTwoMebibytesAre413) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    // The title alone is 2097152 bytes, exactly the limit. The 12 characters of JSON around it
    // push the body just over.
    std::string big = json{{"title", std::string(2 * 1024 * 1024, 'x')}}.dump();
    auto result = c->Post("/api/tasks", big, "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}

TEST(Http, CorsAllowsExactlyTheConfiguredOrigins) {
    TestServer server;
    auto c = server.client();
    // Answered without a bearer token, since browsers send a preflight without credentials.
    auto preflight = c->Options("/api/tasks",
                                {{"Origin", "wexly://localhost"},
                                 {"Access-Control-Request-Method", "POST"},
                                 {"Access-Control-Request-Headers", "authorization,content-type,x-api-key"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "wexly://localhost");
    std::string headers = preflight->get_header_value("Access-Control-Allow-Headers");
    for (const char* needed : {"Authorization", "Content-Type", "X-API-Key"})
        EXPECT_NE(headers.find(needed), std::string::npos) << needed;

    // The status is not checked: a browser goes by the missing header and keeps the answer from
    // the page.
    auto foreign = c->Options("/api/tasks",
                              {{"Origin", "http://evil.example"}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
    // Begins with an allowed origin, so the comparison must cover the whole value and not a
    // prefix.
    auto lookalike = c->Get("/api/auth/me", {{"Origin", "wexly://localhost.evil"}});
    EXPECT_FALSE(lookalike->has_header("Access-Control-Allow-Origin"));
    // Refusals carry the header too, so the page can read the detail.
    auto refused = c->Get("/api/auth/me", {{"Origin", "wexly://localhost"}});
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "wexly://localhost");
}

TEST(Http, RequestLogNamesTheRequestButNoSecrets) {
    TestServer server;
    ::testing::internal::CaptureStderr();
    // Registration and login both run while the log is captured, so the password, the email and
    // two tokens have all passed through the server.
    auto account = server.register_user("logged@example.com");
    std::string token = server.login("logged@example.com");
    // The search words are in the query string, and the log line expected below ends the path
    // before it.
    server.client(token)->Get("/api/tasks?search=private-words");
    // The server logs a request just after answering it, so the last line may trail the answer.
    std::string log = ::testing::internal::GetCapturedStderr();
    // Waits up to 100 rounds of 20 ms, about two seconds. Each round captures afresh and appends,
    // so earlier output stays available to the checks below.
    for (int attempt = 0; attempt < 100 && log.find("GET /api/tasks 200") == std::string::npos; ++attempt) {
        ::testing::internal::CaptureStderr();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log += ::testing::internal::GetCapturedStderr();
    }
    EXPECT_NE(log.find("POST /api/auth/login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /api/tasks 200"), std::string::npos) << log;
    // Runs after the wait, so the lines of all three requests are searched.
    for (const std::string& secret :
         {std::string(kTestPassword), token, account.token, std::string(kTestApiKey),
          std::string("private-words"), std::string("logged@example.com")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// Reads carry a tag of their content: the same answer again costs a 304 without a body; a change,
// or another user's answer, is sent whole. No answer of the API may be kept by a shared cache.
TEST(Http, ReadsAreRevalidatedByContentTag) {
    TestServer server;
    auto first = server.client(server.register_user().token);
    auto listing = first->Get("/api/tasks/columns");
    ASSERT_EQ(listing->status, 200);
    // "private" keeps shared caches out, "no-cache" makes the browser ask each time, and Vary
    // keeps answers for different tokens apart.
    EXPECT_EQ(listing->get_header_value("Cache-Control"), "private, no-cache");
    EXPECT_EQ(listing->get_header_value("Vary"), "Authorization");
    auto tag = listing->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());

    auto again = first->Get("/api/tasks/columns", {{"If-None-Match", tag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    // Must succeed for the rest to mean anything: the new column is what makes the old tag stale.
    ASSERT_EQ(
        first->Post("/api/tasks/columns", R"({"name": "Later", "position": 0})", "application/json")->status,
        201);
    auto changed = first->Get("/api/tasks/columns", {{"If-None-Match", tag}});
    EXPECT_EQ(changed->status, 200);
    EXPECT_NE(changed->get_header_value("ETag"), tag);
    // One column in all, so the first listing was empty: an ordinary account starts without the
    // demo's sample columns.
    EXPECT_EQ(json_of(changed).size(), 1u);

    auto second = server.client(server.register_user().token);
    // Sends the tag of the first user's changed list. The tag of the earlier empty list would
    // describe the same content as this user's own empty list, and so would not tell the two users
    // apart.
    auto theirs = second->Get("/api/tasks/columns", {{"If-None-Match", changed->get_header_value("ETag")}});
    EXPECT_EQ(theirs->status, 200);
    EXPECT_TRUE(json_of(theirs).empty());

    // A written record carries its revision as its tag, for the next write's If-Match; refusals carry none.
    EXPECT_EQ(first->Post("/api/tasks/columns", R"({"name": "Soon"})", "application/json")
                  ->get_header_value("ETag"),
              "\"1\"");
    EXPECT_FALSE(first->Get("/api/tasks/no-such-task")->has_header("ETag"));
}
