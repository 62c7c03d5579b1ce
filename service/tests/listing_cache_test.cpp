// Rendered listings are kept for a moment. A kept answer served after a write, or to another user,
// would show old or foreign records: every write must make the next listing current, and no user
// ever receives another's.
#include "http/listing_cache.hpp"
#include "bare_server.hpp"
#include "raw_http_stream.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace wexly::testing;
using nlohmann::json;
using wexly::KeptListing;
using wexly::ListingCache;
using wexly::ListingCacheLimits;

namespace {

// Built as a shared pointer to a const listing, so nobody holding the answer can alter its body.
ListingCache::Answer answer_of(std::string body) {
    return std::make_shared<const KeptListing>(KeptListing{"application/json", std::move(body)});
}

// Returns a set, so the tests compare which tasks are listed and not their order.
std::set<std::string> titles_of(httplib::Client& client, const std::string& path = "/api/tasks") {
    auto result = client.Get(path);
    EXPECT_EQ(result ? result->status : 0, 200) << path;
    auto listing = json_of(result);
    std::set<std::string> titles;
    for (const auto& task : listing.at("tasks")) titles.insert(task.at("title").get<std::string>());
    return titles;
}

std::string id_of(const httplib::Result& result) { return json_of(result).at("id").get<std::string>(); }

}  // namespace

TEST(ListingCache, ServesAnAnswerOnlyForItsUserRequestAndRevision) {
    ListingCache cache;
    cache.keep("ann", "/api/tasks", 4, answer_of("ann's board"));
    struct Case {
        const char* user;
        const char* request;
        std::int64_t revision;
        bool served;
    };
    // The order matters. Asking for the older revision 3 must leave the entry alone, since the
    // next case is still served at 4. The newer revision is asked for after the loop because that
    // removes the entry.
    const std::vector<Case> cases = {
        {"bob", "/api/tasks", 4, false},              // another user
        {"ann", "/api/tasks?status=done", 4, false},  // another request
        {"ann", "/api/tasks", 3, false},              // another revision
        {"ann", "/api/tasks", 4, true},
    };
    for (const auto& c : cases) {
        auto found = cache.find(c.user, c.request, c.revision);
        EXPECT_EQ(found != nullptr, c.served) << c.user << " " << c.request << " at " << c.revision;
        if (found) {
            EXPECT_EQ(found->body, "ann's board");
        }
    }
    // Asked for at a newer revision, the old answer is gone for good.
    EXPECT_EQ(cache.find("ann", "/api/tasks", 5), nullptr);
    EXPECT_EQ(cache.find("ann", "/api/tasks", 4), nullptr);
    // The entry is really removed by the lookup, not just passed over.
    EXPECT_EQ(cache.size(), 0u);
}

TEST(ListingCache, RequestKeysKeepTheirPartsApart) {
    // Builds a request from its path and query alone. The query is a multimap, which sorts by
    // name, so the order in which parameters were written is lost.
    auto key = [](const std::string& path, std::multimap<std::string, std::string> query) {
        wexly::HttpRequest request;
        request.path = path;
        request.query = std::move(query);
        return wexly::listing_request_key(request);
    };
    // Simply joined, both queries would read "statusdone". The next line shows that a repeated
    // parameter counts even when its value is empty.
    EXPECT_NE(key("/api/tasks", {{"status", "done"}}), key("/api/tasks", {{"statusd", "one"}}));
    EXPECT_NE(key("/api/tasks", {{"search", "a"}}), key("/api/tasks", {{"search", "a"}, {"search", ""}}));
    EXPECT_EQ(key("/api/tasks", {{"a", "1"}, {"b", "2"}}), key("/api/tasks", {{"b", "2"}, {"a", "1"}}));
    // A user's id and a request key are joined the same careful way inside the cache.
    ListingCache cache;
    // All three pairs join to "ann1:x", so a plain joining would give one user's answer to
    // another.
    cache.keep("ann", "1:x", 1, answer_of("ann"));
    EXPECT_EQ(cache.find("ann1", ":x", 1), nullptr);
    EXPECT_EQ(cache.find("an", "n1:x", 1), nullptr);
}

// A listing that was slow to build can arrive after one from a later revision; it must not push
// the newer one out.
TEST(ListingCache, AnAnswerFromAnOlderRevisionNeverReplacesANewerOne) {
    ListingCache cache;
    cache.keep("ann", "/api/tasks", 8, answer_of("new"));
    cache.keep("ann", "/api/tasks", 7, answer_of("old"));
    EXPECT_EQ(cache.find("ann", "/api/tasks", 8)->body, "new");
}

TEST(ListingCache, StaysWithinItsLimitsDroppingTheLeastRecentlyAskedFor) {
    // The limits are the room in bytes, the number of answers and the idle time. Eight bodies of
    // 600 bytes make 4,800, more than the 4,096 allowed, while each stays under the quarter
    // (1,024) that a single answer may take.
    ListingCache cache(ListingCacheLimits{4096, 1024, std::chrono::hours(1)});
    const std::string body(600, 'x');
    for (int i = 0; i < 8; ++i) {
        cache.keep("ann", "/api/notes?page=" + std::to_string(i), 1, answer_of(body));
        // Each lookup marks page 0 as recently used. Without it page 0 would be the first to go;
        // with it page 1 is.
        if (i >= 1) cache.find("ann", "/api/notes?page=0", 1);  // the first stays in use
        EXPECT_LE(cache.bytes(), 4096u);
    }
    EXPECT_NE(cache.find("ann", "/api/notes?page=0", 1), nullptr);
    EXPECT_NE(cache.find("ann", "/api/notes?page=7", 1), nullptr);
    EXPECT_EQ(cache.find("ann", "/api/notes?page=1", 1), nullptr);
    // An answer larger than a quarter of the room is not kept at all.
    cache.keep("ann", "/api/tasks", 1, answer_of(std::string(2048, 'x')));
    EXPECT_EQ(cache.find("ann", "/api/tasks", 1), nullptr);

    // One-byte bodies in a large room, so only the limit of two answers applies: keeping "2" drops
    // "0".
    ListingCache few(ListingCacheLimits{1 << 20, 2, std::chrono::hours(1)});
    for (int i = 0; i < 3; ++i) few.keep("ann", std::to_string(i), 1, answer_of("x"));
    EXPECT_EQ(few.size(), 2u);
    EXPECT_EQ(few.find("ann", "0", 1), nullptr);
}

// The same steps run on two caches that differ only in idle time: an hour keeps the answer, zero
// drops it at once. The byte count must fall back to 0 along with the entry.
TEST(ListingCache, IdleAnswersAreDropped) {
    ListingCache lasting(ListingCacheLimits{1 << 20, 16, std::chrono::hours(1)});
    ListingCache fleeting(ListingCacheLimits{1 << 20, 16, std::chrono::milliseconds(0)});
    for (auto* cache : {&lasting, &fleeting}) {
        cache->keep("ann", "/api/tasks", 1, answer_of("board"));
        cache->drop_idle();
    }
    EXPECT_EQ(lasting.size(), 1u);
    EXPECT_EQ(fleeting.size(), 0u);
    EXPECT_EQ(fleeting.bytes(), 0u);
}

// Through the whole request path: the handler runs once per user and revision.
TEST(ListingCache, AListingIsBuiltOncePerUserAndRevision) {
    BareServer server;
    // The test raises the revision to play the part of a write. Both numbers are atomic because
    // the server may use them on threads of its own.
    std::atomic<std::int64_t> revision{3};
    std::atomic<int> builds{0};
    server.authenticate = [](const std::string& token) { return "user-" + token; };
    server.options.user_revision = [&revision](const std::string&) { return revision.load(); };
    // The answer carries the number of the build, so seeing a number twice means that the handler
    // did not run again.
    server.router.listing("/api/things", [&builds](wexly::RequestContext& ctx) {
        ctx.reply_json(200, {{"owner", ctx.user_id()}, {"build", ++builds}});
    });
    server.start();
    // Opens a new connection for each request, so a repeated answer does not depend on staying
    // connected.
    auto get = [&](const std::string& token) {
        RawHttpStream stream(server.port());
        stream.get("/api/things", kBareKeyHeader + "Authorization: Bearer " + token + "\r\n");
        stream.read_to_end();
        auto answer = first_answer(stream.received());
        EXPECT_EQ(answer.status, 200);
        return json::parse(answer.body);
    };

    // User a causes build 1 and gets it again, and user b causes build 2 at the same revision.
    // Once the revision goes from 3 to 4, a's next request causes build 3, which is then kept in
    // turn.
    EXPECT_EQ(get("a"), (json{{"owner", "user-a"}, {"build", 1}}));
    EXPECT_EQ(get("a"), (json{{"owner", "user-a"}, {"build", 1}}));
    EXPECT_EQ(get("b"), (json{{"owner", "user-b"}, {"build", 2}}));
    ++revision;
    EXPECT_EQ(get("a"), (json{{"owner", "user-a"}, {"build", 3}}));
    EXPECT_EQ(get("a"), (json{{"owner", "user-a"}, {"build", 3}}));
}

// The real service, on each store.
class KeptListings : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and each needs the ones before it:
    // the account is registered on the server, the client uses its token and the column is posted
    // through the client.
    TestServer server;
    Account owner = server.register_user();
    std::unique_ptr<httplib::Client> client = server.client(owner.token);
    std::string column = id_of(post_json(*client, "/api/tasks/columns", {{"name", "Inbox"}}));
};

TEST_F(KeptListings, EveryWriteMakesTheNextListingCurrent) {
    std::string task = id_of(post_json(*client, "/api/tasks", {{"title", "Draft"}, {"column_id", column}}));
    struct Write {
        const char* what;
        std::function<httplib::Result()> send;
        std::set<std::string> listed;
    };
    // The writes run in this order, and each expected set builds on the writes before it: the last
    // leaves only "Second", because the first task is the one deleted.
    const std::vector<Write> writes = {
        {"create",
         [&] {
             return post_json(*client, "/api/tasks", {{"title", "Second"}, {"column_id", column}});
         },
         {"Draft", "Second"}},
        {"edit",
         [&] {
             return put_json(*client, "/api/tasks/" + task, {{"title", "Final"}});
         },
         {"Final", "Second"}},
        {"delete", [&] { return client->Delete("/api/tasks/" + task); }, {"Second"}},
    };
    for (const auto& write : writes) {
        titles_of(*client);
        titles_of(*client);  // kept by now
        auto result = write.send();
        ASSERT_TRUE(result) << write.what;
        ASSERT_LT(result->status, 300) << write.what << ": " << result->body;
        // Asked for straight after the write, with no wait, so a kept answer that merely expires
        // soon would not pass.
        EXPECT_EQ(titles_of(*client), write.listed) << "after " << write.what;
    }
}

TEST_F(KeptListings, AnotherUserNeverGetsOne) {
    ASSERT_EQ(post_json(*client, "/api/tasks", {{"title", "Mine"}, {"column_id", column}})->status, 201);
    auto stranger = server.client(server.register_user().token);
    for (const std::string path : {"/api/tasks", "/api/tasks?status=pending", "/api/tasks/columns"}) {
        // The owner asks twice, so that an answer is kept for exactly the path the stranger asks
        // for next. The bodies are then searched as raw text for the owner's task and column
        // names.
        for (int i = 0; i < 2; ++i) ASSERT_EQ(client->Get(path)->status, 200);
        auto theirs = stranger->Get(path);
        ASSERT_EQ(theirs->status, 200) << path;
        EXPECT_EQ(theirs->body.find("Mine"), std::string::npos) << path;
        EXPECT_EQ(theirs->body.find("Inbox"), std::string::npos) << path;
    }
}

TEST_F(KeptListings, AWriteThroughAnotherInstanceMakesTheNextListingCurrent) {
    // A second instance on the same store, whichever of the two is configured. It shares the key
    // file so that it accepts the token the first instance issued.
    TestServer beside([this](wexly::Config& config) {
        config.db_path = server.config().db_path;
        config.postgresql_url = server.config().postgresql_url;
        config.secret_key_file = server.config().secret_key_file;
    });
    auto there = beside.client(owner.token);
    EXPECT_TRUE(titles_of(*client).empty());
    EXPECT_TRUE(titles_of(*client).empty());
    // This write does not pass through the first instance, which holds an empty listing by now.
    // Counting its own writes in memory would not tell it that the listing is out of date.
    ASSERT_EQ(post_json(*there, "/api/tasks", {{"title", "From afar"}, {"column_id", column}})->status, 201);
    EXPECT_EQ(titles_of(*client), std::set<std::string>{"From afar"});
}
