// Accounts over HTTP: shapes, refusals, throttling and the API key / bearer gates.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace wexly::testing;
using nlohmann::json;

TEST(Auth, RegisterAnswersTokenAndUserFieldsAtTopLevel) {
    TestServer server;
    auto c = server.client();
    auto result =
        post_json(*c, "/api/auth/register",
                  {{"email", "Ana@Example.com"}, {"password", kTestPassword}, {"full_name", " Ana "}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 201);
    auto body = json_of(result);
    EXPECT_FALSE(body.at("access_token").get<std::string>().empty());
    EXPECT_EQ(body.at("email"), "Ana@Example.com");
    EXPECT_EQ(body.at("full_name"), " Ana ");
    EXPECT_TRUE(body.at("id").is_string());
}

TEST(Auth, LoginNestsUserAndTokenWorksForMe) {
    TestServer server;
    auto account = server.register_user("bo@example.com", "Bo");
    auto c = server.client();
    auto login =
        json_of(post_json(*c, "/api/auth/login", {{"email", "BO@example.com"}, {"password", kTestPassword}}));
    EXPECT_EQ(login.at("token_type"), "bearer");
    EXPECT_EQ(login.at("user").at("id"), account.id);
    EXPECT_TRUE(login.at("user").at("profile_picture_url").is_null());

    auto me = json_of(server.client(login.at("access_token"))->Get("/api/auth/me"));
    EXPECT_EQ(me.at("email"), "bo@example.com");
    EXPECT_EQ(me.at("full_name"), "Bo");
    EXPECT_EQ(me.at("created_at").get<std::string>().back(), 'Z');
}

TEST(Auth, RegisterRefusesDuplicateEmailIgnoringCase) {
    TestServer server;
    server.register_user("same@example.com");
    auto c = server.client();
    auto result = post_json(*c, "/api/auth/register",
                            {{"email", "SAME@Example.COM"}, {"password", kTestPassword}, {"full_name", "X"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 409);
    EXPECT_EQ(json_of(result).at("detail"), "Email already registered");
}

TEST(Auth, RegisterValidatesEachField) {
    TestServer server;
    auto c = server.client();
    json valid = {{"email", "v@example.com"}, {"password", kTestPassword}, {"full_name", "V"}};
    struct Case {
        const char* field;
        json value;
    };
    const Case cases[] = {
        {"email", "not-an-email"},
        {"email", "a@b"},
        {"email", 42},
        {"password", "short"},
        {"password", std::string(129, 'p')},
        {"full_name", ""},
        {"full_name", std::string(201, 'n')},
        {"full_name", nullptr},
    };
    for (const auto& bad : cases) {
        json body = valid;
        body[bad.field] = bad.value;
        auto result = post_json(*c, "/api/auth/register", body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422) << bad.field << " = " << bad.value;
        auto detail = json_of(result).at("detail");
        ASSERT_TRUE(detail.is_string());
        EXPECT_NE(detail.get<std::string>().find(bad.field), std::string::npos) << detail;
    }
    // 8 and 128 characters are both accepted; characters, not bytes, are counted.
    auto eight = post_json(*c, "/api/auth/register",
                           {{"email", "e@example.com"}, {"password", "ééééééé1"}, {"full_name", "E"}});
    EXPECT_EQ(eight->status, 201);
}

TEST(Auth, WrongPasswordAndUnknownEmailGetTheSameRefusal) {
    TestServer server;
    server.register_user("known@example.com");
    auto c = server.client();
    for (const auto& [email, password] :
         {std::pair{"known@example.com", "wrong password"}, std::pair{"nobody@example.com", kTestPassword}}) {
        auto result = post_json(*c, "/api/auth/login", {{"email", email}, {"password", password}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        EXPECT_EQ(json_of(result).at("detail"), "Incorrect email or password");
    }
}

TEST(Auth, FiveFailuresLockTheEmailEvenForTheRightPassword) {
    TestServer server;
    server.register_user("locked@example.com");
    auto c = server.client();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(
            post_json(*c, "/api/auth/login", {{"email", "locked@example.com"}, {"password", "nope nope"}})
                ->status,
            401);
    auto result =
        post_json(*c, "/api/auth/login", {{"email", "Locked@example.com"}, {"password", kTestPassword}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 429);
    EXPECT_EQ(json_of(result).at("detail"), "Too many failed sign-in attempts. Try again later.");
    // Other accounts are unaffected.
    server.register_user("free@example.com");
    EXPECT_NO_THROW(server.login("free@example.com"));
}

TEST(Auth, UpdateMeKeepsTheNameAsTyped) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    auto result = put_json(*c, "/api/auth/me", {{"full_name", "  Spaced Name"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(json_of(result).at("full_name"), "  Spaced Name");
    EXPECT_EQ(json_of(c->Get("/api/auth/me")).at("full_name"), "  Spaced Name");
    EXPECT_EQ(put_json(*c, "/api/auth/me", {{"full_name", 7}})->status, 422);
}

TEST(Auth, AccountsAndTokensSurviveARestart) {
    TestServer server;
    auto account = server.register_user("stay@example.com");
    server.restart();
    EXPECT_EQ(server.client(account.token)->Get("/api/auth/me")->status, 200);
    EXPECT_NO_THROW(server.login("stay@example.com"));
}

TEST(Auth, DatabaseFileHoldsNoPasswordOrToken) {
    if (on_postgresql()) GTEST_SKIP() << "reads the SQLite file";
    TestServer server;
    auto account = server.register_user("secret@example.com");
    std::string token = server.login("secret@example.com");
    auto c = server.client(account.token);
    post_json(*c, "/api/integrations", {{"integration_name", "slack"}, {"api_key", "xoxb-very-secret-key"}});
    server.restart();  // checkpoints the write-ahead log into the file
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(server.config().db_path.string() + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(bytes.find("secret@example.com"), std::string::npos);  // the file is the one written
    EXPECT_EQ(bytes.find(kTestPassword), std::string::npos);
    EXPECT_EQ(bytes.find(account.token), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_EQ(bytes.find("xoxb-very-secret-key"), std::string::npos);
}
