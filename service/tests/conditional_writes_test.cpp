// Revisions and conditional writes: every kind of record carries a revision that each change
// raises, answers tag it, and a write made against an older one is refused with the stored record.
#include <gtest/gtest.h>

#include "two_users_test.hpp"

#include <thread>

using namespace wexly::testing;
using nlohmann::json;

namespace {

class ConditionalWrites : public TwoUsersTest {
protected:
    std::unique_ptr<httplib::Client> as_owner() { return server->client(owner.token); }

    static httplib::Headers if_match(const std::string& tag) { return {{"If-Match", tag}}; }
};

struct RecordKind {
    const char* kind;
    const char* collection;  // POST here creates one; its records live under it + "/{id}"
    json fields;
    json change;
};

TEST_F(ConditionalWrites, EveryKindRefusesAWriteMadeAgainstAnOlderRevision) {
    auto c = as_owner();
    auto column = create(*c, "/api/tasks/columns", {{"name", "Holding"}});
    const RecordKind kinds[] = {
        {"task", "/api/tasks", {{"title", "Call Ana"}, {"column_id", column["id"]}}, {{"title", "Call Bo"}}},
        {"note", "/api/notes", {{"title", "Plan"}, {"content", "first"}}, {{"content", "second"}}},
        {"document",
         "/api/knowledge/documents",
         {{"title", "Guide"}, {"content", "text"}, {"type", "text"}},
         {{"content", "more text"}}},
        {"column", "/api/tasks/columns", {{"name", "Later"}}, {{"name", "Someday"}}},
        {"collection", "/api/notes/collections", {{"name", "Work"}}, {{"name", "Job"}}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        auto created = post_json(*c, kind.collection, kind.fields);
        ASSERT_EQ(created->status, 201) << created->body;
        EXPECT_EQ(created->get_header_value("ETag"), "\"1\"");
        const auto path = std::string(kind.collection) + "/" + json_of(created).at("id").get<std::string>();
        EXPECT_EQ(json_of(created).at("revision"), 1);

        auto first = c->Put(path, if_match("\"1\""), kind.change.dump(), "application/json");
        ASSERT_EQ(first->status, 200) << first->body;
        EXPECT_EQ(json_of(first).at("revision"), 2);
        EXPECT_EQ(first->get_header_value("ETag"), "\"2\"");

        // A second window still holding revision 1.
        auto stale =
            c->Put(path, if_match("\"1\""), json{{"title", "x"}, {"name", "x"}}.dump(), "application/json");
        ASSERT_EQ(stale->status, 412) << stale->body;
        EXPECT_EQ(json_of(stale).at("detail"), std::string("This ") + kind.kind + " was changed elsewhere");
        EXPECT_EQ(json_of(stale).at("current"), json_of(first)) << "the stored record, unchanged";
        auto stale_delete = c->Delete(path, if_match("\"1\""));
        EXPECT_EQ(stale_delete->status, 412);

        for (const char* malformed : {"2", "\"2", "W/", "\"2\" \"3\""}) {
            auto refused = c->Put(path, if_match(malformed), kind.change.dump(), "application/json");
            EXPECT_EQ(refused->status, 400) << malformed;
        }
        // Weak tags and tags of no revision never match; a list matches any of its revisions.
        EXPECT_EQ(c->Put(path, if_match("W/\"2\""), kind.change.dump(), "application/json")->status, 412);
        EXPECT_EQ(c->Put(path, if_match("\"abc\""), kind.change.dump(), "application/json")->status, 412);
        auto listed = c->Put(path, if_match("\"7\", \"2\""), kind.change.dump(), "application/json");
        EXPECT_EQ(listed->status, 200);

        auto read = c->Get(path.c_str());
        if (read->status == 200) {  // columns and collections have no single read
            EXPECT_EQ(json_of(read).at("revision"), 3);
            EXPECT_EQ(c->Get(path.c_str(), {{"If-None-Match", read->get_header_value("ETag")}})->status, 304);
        }
        auto theirs = server->client(stranger.token)
                          ->Put(path, if_match("\"3\""), kind.change.dump(), "application/json");
        EXPECT_EQ(theirs->status, 404) << "another user's record does not exist for them";

        EXPECT_EQ(c->Put(path, kind.change.dump(), "application/json")->status, 200)
            << "no condition: as before";
        EXPECT_EQ(c->Delete(path, if_match("\"4\""))->status, 204);
        EXPECT_EQ(c->Delete(path, if_match("\"4\""))->status, 404);
    }
}

TEST_F(ConditionalWrites, ListingsCarryRevisionsAndMovesRaiseThem) {
    auto c = as_owner();
    auto from = create(*c, "/api/tasks/columns", {{"name", "From"}});
    auto to = create(*c, "/api/tasks/columns", {{"name", "To"}});
    auto task = create(*c, "/api/tasks", {{"title", "Move me"}, {"column_id", from["id"]}});
    const auto task_path = "/api/tasks/" + task["id"].get<std::string>();
    auto moved = json_of(patch_json(*c, task_path + "/move", {{"column_id", to["id"]}, {"position", 0}}));
    EXPECT_EQ(moved.at("revision"), 2);
    auto listing = json_of(c->Get("/api/tasks"));
    auto listed = std::find_if(listing["tasks"].begin(), listing["tasks"].end(),
                               [&](const json& t) { return t["id"] == task["id"]; });
    ASSERT_NE(listed, listing["tasks"].end());
    EXPECT_EQ(listed->at("revision"), 2);

    create(*c, "/api/knowledge/documents", {{"title", "Doc"}, {"content", "body"}, {"type", "text"}});
    for (const char* path : {"/api/knowledge/summaries", "/api/knowledge/documents", "/api/notes/collections",
                             "/api/tasks/columns", "/api/chat/conversations"}) {
        for (const auto& record : json_of(c->Get(path))) EXPECT_EQ(record.at("revision"), 1) << path;
    }
}

TEST_F(ConditionalWrites, SettingsRefuseAStaleSave) {
    auto c = as_owner();
    auto settings = json_of(c->Get("/api/settings"));
    const auto tag = "\"" + std::to_string(settings.at("revision").get<int>()) + "\"";
    auto saved = c->Put("/api/settings", if_match(tag), R"({"theme": "light"})", "application/json");
    ASSERT_EQ(saved->status, 200);
    auto stale = c->Put("/api/settings", if_match(tag), R"({"theme": "dark"})", "application/json");
    EXPECT_EQ(stale->status, 412);
    EXPECT_EQ(json_of(stale).at("detail"), "These settings were changed elsewhere");
    EXPECT_EQ(json_of(stale).at("current").at("theme"), "light");
}

TEST(ColumnDefaults, WindowsThatSeedAtOnceEndWithOneSet) {
    TestServer server;
    const auto token = server.register_user().token;
    std::vector<std::thread> windows;
    std::vector<int> statuses(4);
    for (int i = 0; i < 4; ++i)
        windows.emplace_back(
            [&, i] { statuses[i] = server.client(token)->Post("/api/tasks/columns/defaults")->status; });
    for (auto& window : windows) window.join();
    for (int status : statuses) EXPECT_EQ(status, 200);
    auto columns = json_of(server.client(token)->Get("/api/tasks/columns"));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0]["name"], "On Deck");
    EXPECT_EQ(columns[1]["name"], "In Progress");
    EXPECT_EQ(columns[2]["name"], "Done");
    auto again = json_of(server.client(token)->Post("/api/tasks/columns/defaults"));
    EXPECT_EQ(again, columns) << "a board that has columns keeps them";
}

}  // namespace
