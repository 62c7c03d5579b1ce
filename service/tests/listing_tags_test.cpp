// Listings are tagged by the user's revision: a stale 304 would show the user old records, so
// every kind of write must change every listing's tag, and nothing else may.
#include "bare_server.hpp"
#include "raw_http_stream.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Each entry must answer a plain GET with 200 and an ETag. A query string makes an entry of its
// own, because the tag is expected to differ between queries of one path. A path added here is
// covered by tags_of and by the tests that loop over the list.
const std::vector<std::string> kListings = {"/api/tasks",
                                            "/api/tasks?status=pending",
                                            "/api/tasks/columns",
                                            "/api/tasks/summary",
                                            "/api/notes",
                                            "/api/notes/collections",
                                            "/api/knowledge/documents",
                                            "/api/knowledge/summaries",
                                            "/api/chat/conversations",
                                            "/api/settings"};

// Reads each listing without If-None-Match, so a full 200 is expected, and returns path to tag.
// The checks are EXPECT because ASSERT needs a function that returns void.
std::map<std::string, std::string> tags_of(httplib::Client& client) {
    std::map<std::string, std::string> tags;
    for (const auto& path : kListings) {
        auto result = client.Get(path);
        EXPECT_EQ(result->status, 200) << path;
        tags[path] = result->get_header_value("ETag");
        EXPECT_FALSE(tags[path].empty()) << path;
    }
    return tags;
}

// at() throws when the body has no id, so a refused setup request ends the test here instead of
// putting an empty id into later paths.
std::string id_of(const httplib::Result& result) { return json_of(result).at("id").get<std::string>(); }

}  // namespace

// The test owns both the revision and the handler. The read counter shows whether the handler ran,
// which the status alone could not prove.
TEST(ListingTags, AnUnchangedListingIsAnsweredBeforeItIsRead) {
    BareServer server;
    std::atomic<std::int64_t> revision{7};
    std::atomic<int> reads{0};
    server.authenticate = [](const std::string& token) { return "user-" + token; };
    // The revision is the same for whichever user is asked about, and the test moves it by hand to
    // stand for a write.
    server.options.user_revision = [&revision](const std::string&) { return revision.load(); };
    server.router.listing("/api/things", [&reads](wexly::RequestContext& ctx) {
        ++reads;
        ctx.reply_json(200, {{"things", 1}});
    });
    server.start();
    // Opens a new connection for each request and reads until it ends. An empty argument leaves
    // the If-None-Match header out altogether.
    auto get = [&](const std::string& if_none_match) {
        RawHttpStream stream(server.port());
        std::string header = if_none_match.empty() ? "" : "If-None-Match: " + if_none_match + "\r\n";
        stream.get("/api/things", kBareKeyHeader + "Authorization: Bearer a\r\n" + header);
        stream.read_to_end();
        return first_answer(stream.received());
    };
    // Cuts the value out of the raw head, quotes included, so that it can be sent back unchanged.
    // The 6 is the length of "ETag: ": with the line at 0 and its end at 9, the value starts at 6
    // and has 9 - 0 - 6 = 3 characters.
    auto tag_of = [](const RawAnswer& answer) {
        auto at = answer.head.find("ETag: ");
        return at == std::string::npos ? ""
                                       : answer.head.substr(at + 6, answer.head.find("\r\n", at) - at - 6);
    };

    auto first = get("");
    ASSERT_EQ(first.status, 200);
    auto tag = tag_of(first);
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(get(tag).status, 304);
    EXPECT_EQ(reads.load(), 1) << "the unchanged listing was read again";

    // From 7 to 8: the old tag no longer matches, so the handler runs a second time and the answer
    // carries a new tag.
    ++revision;
    auto changed = get(tag);
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(tag_of(changed), tag);
    EXPECT_EQ(reads.load(), 2);
}

TEST(ListingTags, UnchangedListingsAreAnsweredWithoutABodyAndOtherUsersWritesChangeNothing) {
    TestServer server;
    auto mine = server.client(server.register_user().token);
    auto theirs = server.client(server.register_user().token);
    ASSERT_EQ(post_json(*mine, "/api/tasks/columns", {{"name", "Inbox"}})->status, 201);
    tags_of(*mine);  // the first read of the settings stores their defaults: a write like any other
    auto before = tags_of(*mine);

    // These writes come after the tags in before were taken, so a tag built on a revision shared
    // between users would show up below as a 200.
    auto their_column = id_of(post_json(*theirs, "/api/tasks/columns", {{"name", "Theirs"}}));
    ASSERT_EQ(post_json(*theirs, "/api/tasks", {{"title", "Theirs"}, {"column_id", their_column}})->status,
              201);

    for (const auto& path : kListings) {
        auto again = mine->Get(path, {{"If-None-Match", before[path]}});
        EXPECT_EQ(again->status, 304) << path;
        EXPECT_TRUE(again->body.empty()) << path;
        EXPECT_EQ(again->get_header_value("ETag"), before[path]) << path;
        // The user's own cache may keep the answer but must ask again before each use, which is
        // what makes the 304 path work.
        EXPECT_EQ(again->get_header_value("Cache-Control"), "private, no-cache") << path;
        // The same path for another user, or another query, never shares a tag.
        EXPECT_EQ(theirs->Get(path, {{"If-None-Match", before[path]}})->status, 200) << path;
    }
    // Same user and same revision, so only the query can make these two differ.
    EXPECT_NE(before["/api/tasks"], before["/api/tasks?status=pending"]);
}

TEST(ListingTags, EveryWriteOfTheUserChangesEveryListingsTag) {
    TestServer server;
    auto client = server.client(server.register_user().token);
    auto column = id_of(post_json(*client, "/api/tasks/columns", {{"name", "Inbox"}}));
    // This column outlives the other one: the task is moved here and new tasks are created here,
    // while the first column is renamed and deleted.
    auto other_column = id_of(post_json(*client, "/api/tasks/columns", {{"name", "Done"}}));
    auto task = id_of(post_json(*client, "/api/tasks", {{"title", "Report"}, {"column_id", column}}));
    auto collection = id_of(post_json(*client, "/api/notes/collections", {{"name", "Work"}}));
    auto note = id_of(post_json(*client, "/api/notes", {{"title", "Minutes"}, {"content", "x"}}));
    auto document = id_of(post_json(*client, "/api/knowledge/documents",
                                    {{"title", "Guide"}, {"content", "Read me"}, {"type", "text"}}));
    auto conversation = id_of(post_json(*client, "/api/chat/conversations", {{"title", "Plans"}}));
    auto integration = id_of(post_json(*client, "/api/integrations", {{"integration_name", "Mail"}}));

    // The request is kept as a function so that it is sent between the two readings of the tags,
    // not while the table is built.
    struct Write {
        const char* what;
        std::function<httplib::Result()> send;
    };
    // The order matters, since the writes share the records made above. Edits and moves come
    // before the deletes of the same record, and the note is filed in the collection before the
    // collection goes, so it must survive that to be deleted next.
    std::vector<Write> writes = {
        {"create a task",
         [&] {
             return post_json(*client, "/api/tasks", {{"title", "New"}, {"column_id", other_column}});
         }},
        {"edit a task",
         [&] {
             return put_json(*client, "/api/tasks/" + task, {{"status", "in_progress"}});
         }},
        {"move a task",
         [&] {
             return patch_json(*client, "/api/tasks/" + task + "/move",
                               {{"column_id", other_column}, {"position", 0}});
         }},
        {"rename a column",
         [&] {
             return put_json(*client, "/api/tasks/columns/" + column, {{"name", "Later"}});
         }},
        {"delete a task", [&] { return client->Delete("/api/tasks/" + task); }},
        {"delete a column", [&] { return client->Delete("/api/tasks/columns/" + column); }},
        {"edit a note",
         [&] {
             return put_json(*client, "/api/notes/" + note, {{"collection_id", collection}});
         }},
        {"rename a collection",
         [&] {
             return put_json(*client, "/api/notes/collections/" + collection, {{"name", "Home"}});
         }},
        {"delete a collection", [&] { return client->Delete("/api/notes/collections/" + collection); }},
        {"delete a note", [&] { return client->Delete("/api/notes/" + note); }},
        {"read a document (counts a view)",
         [&] { return client->Get("/api/knowledge/documents/" + document); }},
        {"edit a document",
         [&] {
             return put_json(*client, "/api/knowledge/documents/" + document, {{"title", "Manual"}});
         }},
        {"delete a document", [&] { return client->Delete("/api/knowledge/documents/" + document); }},
        {"send a chat message",
         [&] {
             return post_json(*client, "/api/chat/conversations/" + conversation + "/messages",
                              {{"content", "hello"}});
         }},
        {"delete a conversation", [&] { return client->Delete("/api/chat/conversations/" + conversation); }},
        {"change a setting",
         [&] {
             return put_json(*client, "/api/settings", {{"theme", "light"}});
         }},
        {"change the profile",
         [&] {
             // The profile and the integrations have no listing in kListings, yet writing them
             // must still change each tag there.
             return put_json(*client, "/api/auth/me", {{"full_name", "Renamed"}});
         }},
        {"connect an integration",
         [&] {
             return post_json(*client, "/api/integrations", {{"integration_name", "Chat"}});
         }},
        {"remove an integration", [&] { return client->Delete("/api/integrations/" + integration); }},
    };
    for (const auto& write : writes) {
        // Taken afresh in each round, so a write is judged against the state just before it and
        // cannot pass on the strength of an earlier one.
        auto before = tags_of(*client);
        auto result = write.send();
        ASSERT_TRUE(result) << write.what;
        // Fatal, because a refused write would leave the tags alone for the wrong reason and later
        // writes may need its effect.
        ASSERT_LT(result->status, 300) << write.what << ": " << result->body;
        auto after = tags_of(*client);
        for (const auto& path : kListings) {
            EXPECT_NE(after[path], before[path]) << write.what << " left " << path << " unchanged";
            // Differing tags are not enough: the old one must also be refused when a client sends
            // it back.
            EXPECT_EQ(client->Get(path, {{"If-None-Match", before[path]}})->status, 200)
                << write.what << ", " << path;
        }
    }
}

// Nothing is written between the two reads, so the 200 has to come from the restart alone. The
// token must stay valid across it, or the second request would not be answered with 200.
TEST(ListingTags, TagsOfOneRunAreNotTakenByTheNext) {
    TestServer server;
    auto account = server.register_user();
    auto tag = server.client(account.token)->Get("/api/tasks")->get_header_value("ETag");
    server.restart();
    EXPECT_EQ(server.client(account.token)->Get("/api/tasks", {{"If-None-Match", tag}})->status, 200);
}
