// The change stream: each user's changes as they commit and nobody else's, what a resuming
// reader missed, a resync when that is no longer kept, and clear refusals of bad requests.
#include <gtest/gtest.h>

#include "event_reader.hpp"
#include "raw_http_stream.hpp"
#include "store/change_log.hpp"
#include "test_server.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

json change(const std::string& kind, const json& record, const std::string& op) {
    return {{"kind", kind}, {"id", record.at("id")}, {"op", op}, {"revision", record.at("revision")}};
}

TEST(ChangeStream, CarriesTheUsersOwnChangesInOrderAndNoOneElses) {
    TestServer server;
    auto owner = server.register_user();
    auto stranger = server.register_user();
    EventReader reader(server, owner.token);
    ASSERT_TRUE(reader.wait_until_open());

    auto theirs = server.client(stranger.token);
    ASSERT_EQ(post_json(*theirs, "/api/notes", {{"title", "Not yours"}})->status, 201);
    auto c = server.client(owner.token);
    auto note = json_of(post_json(*c, "/api/notes", {{"title", "Mine"}}));
    auto path = "/api/notes/" + note["id"].get<std::string>();
    auto edited = json_of(put_json(*c, path, {{"content", "more"}}));
    ASSERT_EQ(c->Delete(path)->status, 204);
    auto column = json_of(post_json(*c, "/api/tasks/columns", {{"name", "Today"}}));

    ASSERT_TRUE(reader.wait_for(4)) << reader.raw().received();
    auto events = reader.events();
    ASSERT_EQ(events.size(), 4u) << reader.raw().received();
    EXPECT_EQ(events[0].data, change("note", note, "created"));
    EXPECT_EQ(events[1].data, change("note", edited, "updated"));
    EXPECT_EQ(events[2].data,
              (json{{"kind", "note"}, {"id", note["id"]}, {"op", "deleted"}, {"revision", 3}}));
    EXPECT_EQ(events[3].data, change("column", column, "created"));
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].id, events[i - 1].id);
}

TEST(ChangeStream, AResumingReaderGetsWhatItMissedOrAResync) {
    TestServer server;
    auto owner = server.register_user();
    auto c = server.client(owner.token);
    std::int64_t seen = 0;
    {
        EventReader reader(server, owner.token);
        ASSERT_TRUE(reader.wait_until_open());
        ASSERT_EQ(post_json(*c, "/api/notes", {{"title", "Seen"}})->status, 201);
        ASSERT_TRUE(reader.wait_for(1));
        seen = reader.events().back().id;
    }
    // Changed while the window was away.
    auto missed = json_of(post_json(*c, "/api/notes/collections", {{"name", "Missed"}}));
    EventReader resumed(server, owner.token, std::to_string(seen));
    ASSERT_TRUE(resumed.wait_until_open()) << resumed.raw().received();
    auto events = resumed.events();
    ASSERT_EQ(events.size(), 1u) << resumed.raw().received();
    EXPECT_EQ(events[0].data, change("collection", missed, "created"));

    // Once the log has let go of what the reader missed, it is told to reload instead.
    {
        wexly::Database db(server.store(), 1);
        auto lease = db.acquire();
        wexly::ChangeLog log(*lease);
        log.purge_through(log.newest_id());
    }
    EventReader late(server, owner.token, std::to_string(seen));
    ASSERT_TRUE(late.wait_until_open()) << late.raw().received();
    ASSERT_EQ(late.events().size(), 1u) << late.raw().received();
    EXPECT_EQ(late.events()[0].data, (json{{"kind", "resync"}}));
}

TEST(ChangeStream, RefusesBadRequestsClearly) {
    TestServer server;
    auto owner = server.register_user();
    ASSERT_EQ(post_json(*server.client(owner.token), "/api/notes", {{"title", "One"}})->status, 201);
    const std::pair<const char*, int> cases[] = {
        {"abc", 400}, {"-1", 400}, {"1.5", 400}, {"99999999", 400}, {"12345678901234567890", 400}};
    for (const auto& [last_event_id, status] : cases) {
        EventReader reader(server, owner.token, last_event_id);
        reader.raw().read_until("\r\n\r\n");
        EXPECT_EQ(reader.raw().status(), status) << last_event_id;
    }
    RawHttpStream anonymous(server.port());
    anonymous.get("/api/events", std::string("X-API-Key: ") + kTestApiKey + "\r\n");
    anonymous.read_to_end();
    EXPECT_EQ(anonymous.status(), 401);
    EXPECT_EQ(json_of(server.client(owner.token)->Get("/api/notes")).size(), 1u) << "nothing changed";
}

TEST(ChangeStream, AUsersEleventhStreamEndsTheOldest) {
    TestServer server;
    auto owner = server.register_user();
    std::vector<std::unique_ptr<EventReader>> readers;
    for (int i = 0; i < 11; ++i) {
        readers.push_back(std::make_unique<EventReader>(server, owner.token));
        ASSERT_TRUE(readers.back()->wait_until_open());
    }
    readers.front()->raw().read_until("\r\n0\r\n\r\n");
    EXPECT_TRUE(readers.front()->raw().received().ends_with("\r\n0\r\n\r\n")) << "its answer ended";
    ASSERT_EQ(post_json(*server.client(owner.token), "/api/notes", {{"title", "Still live"}})->status, 201);
    EXPECT_TRUE(readers.back()->wait_for(1));
    EXPECT_TRUE(readers[1]->wait_for(1));
}

}  // namespace
