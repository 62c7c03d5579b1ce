// Settings defaults and validation; integrations upsert, sealing and ownership.
#include "test_server.hpp"

#include <gtest/gtest.h>

using namespace wexly::testing;
using nlohmann::json;

// Drives the settings and integrations endpoints over HTTP, each test on a server and accounts of
// its own. Settings are read, changed in part and then sent bad values, with the last good answer
// compared again at the end. Integrations are posted, listed and deleted by their owner, tried by
// a second account, and read back after a restart.
TEST(Settings, DefaultsOnFirstReadAndPartialValidatedUpdates) {
    TestServer server;
    auto c = server.client(server.register_user().token);
    auto defaults = json_of(c->Get("/api/settings"));
    // The whole object is compared, so a field added to or dropped from the defaults fails here.
    EXPECT_EQ(defaults, (json{{"notifications", true},
                              {"auto_save", true},
                              {"theme", "dark"},
                              {"language", "en"},
                              {"ai_model", "wexly-local"},
                              {"ai_temperature", 0.7},
                              {"revision", 1}}));
    // Three fields in one request raise the revision by one step, from 1 to 2. The whole number 1
    // is accepted as a temperature.
    auto saved = json_of(
        put_json(*c, "/api/settings", {{"language", "es"}, {"notifications", false}, {"ai_temperature", 1}}));
    EXPECT_EQ(saved.at("language"), "es");
    EXPECT_EQ(saved.at("notifications"), false);
    EXPECT_EQ(saved.at("ai_temperature"), 1.0);
    EXPECT_EQ(saved.at("theme"), "dark");
    EXPECT_EQ(saved.at("revision"), 2);
    EXPECT_EQ(json_of(c->Get("/api/settings")), saved);

    // Values out of range on both sides, an unknown language and wrong types: the number 1 does
    // not pass for true.
    const std::pair<const char*, json> bad[] = {
        {"language", "fr"},       {"ai_temperature", 1.5}, {"ai_temperature", -0.1},
        {"notifications", "yes"}, {"auto_save", 1},
    };
    for (const auto& [field, value] : bad) {
        auto result = put_json(*c, "/api/settings", {{field, value}});
        EXPECT_EQ(result->status, 422) << field << " = " << value;
        EXPECT_NE(json_of(result).at("detail").get<std::string>().find(field), std::string::npos);
    }
    // The comparison includes the revision, so a refused update must not raise it either.
    EXPECT_EQ(json_of(c->Get("/api/settings")), saved);
}

TEST(Integrations, CreateUpsertsByNameAndReturnsTheKeyToItsOwner) {
    TestServer server;
    auto c = server.client(server.register_user().token);
    auto first = post_json(*c, "/api/integrations",
                           {{"integration_name", "slack"}, {"api_key", "k1"}, {"is_connected", true}});
    EXPECT_EQ(first->status, 201);
    auto second = post_json(*c, "/api/integrations",
                            {{"integration_name", "slack"}, {"api_key", "k2"}, {"is_connected", false}});
    // The same name updates the existing entry: the id stays, while the key and the connected flag
    // are replaced, as the list shows below.
    EXPECT_EQ(json_of(second).at("id"), json_of(first).at("id"));
    post_json(*c, "/api/integrations", {{"integration_name", "github"}, {"api_key", "g"}});
    auto list = json_of(c->Get("/api/integrations"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].at("integration_name"), "slack");
    EXPECT_EQ(list[0].at("api_key"), "k2");
    EXPECT_EQ(list[0].at("is_connected"), false);
    // A post without a name must store nothing, or the count after the deletion would be 2.
    EXPECT_EQ(post_json(*c, "/api/integrations", {{"api_key", "x"}})->status, 422);

    EXPECT_EQ(c->Delete("/api/integrations/" + list[0].at("id").get<std::string>())->status, 204);
    EXPECT_EQ(json_of(c->Get("/api/integrations")).size(), 1u);
}

TEST(Integrations, AnotherUserCannotSeeOrDeleteThem) {
    TestServer server;
    auto owner = server.client(server.register_user().token);
    auto other = server.client(server.register_user().token);
    std::string id =
        json_of(post_json(*owner, "/api/integrations", {{"integration_name", "notion"}, {"api_key", "n"}}))
            .at("id");
    EXPECT_EQ(other->Get("/api/integrations")->body, "[]");
    // A 404 rather than a 403, so the reply does not confirm that the id exists.
    EXPECT_EQ(other->Delete("/api/integrations/" + id)->status, 404);
    // The status alone would not prove it: the owner's list shows that the entry is still there.
    EXPECT_EQ(json_of(owner->Get("/api/integrations")).size(), 1u);
}

TEST(Integrations, KeysStayReadableAfterARestart) {
    TestServer server;
    auto account = server.register_user();
    post_json(*server.client(account.token), "/api/integrations",
              {{"integration_name", "github"}, {"api_key", "ghp_1"}});
    // Both the stored key and the token issued earlier have to work afterwards, as the same token
    // is used to read the list.
    server.restart();
    EXPECT_EQ(json_of(server.client(account.token)->Get("/api/integrations"))[0].at("api_key"), "ghp_1");
}
