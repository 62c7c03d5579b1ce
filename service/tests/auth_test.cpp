// Accounts over HTTP: shapes, refusals, throttling and the API key / bearer gates.
#include "test_server.hpp"

#include <gtest/gtest.h>

using namespace wexly::testing;
using nlohmann::json;

TEST(Auth, RegisterAnswersTokenAndUserFieldsAtTopLevel) {
    TestServer server;
    auto c = server.client();
    auto result = post_json(*c, "/api/auth/register",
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
    auto login = json_of(post_json(*c, "/api/auth/login", {{"email", "BO@example.com"}, {"password", kTestPassword}}));
    EXPECT_EQ(login.at("token_type"), "bearer");
    EXPECT_EQ(login.at("user").at("id"), account.id);
    EXPECT_TRUE(login.at("user").at("profile_picture_url").is_null());

    auto me = json_of(server.client(login.at("access_token"))->Get("/api/auth/me"));
    EXPECT_EQ(me.at("email"), "bo@example.com");
    EXPECT_EQ(me.at("full_name"), "Bo");
    EXPECT_EQ(me.at("created_at").get<std::string>().back(), 'Z');
}
