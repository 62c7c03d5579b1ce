// Knowledge documents over HTTP: shape, view counting, listing filters, validation and
// owner-only access.
#include <gtest/gtest.h>

#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

class KnowledgeApi : public TwoUsersTest {
protected:
    // Hides the base class's create and supplies the path. The qualified call is needed, since the
    // plain name would find this two-argument function instead.
    static json create(httplib::Client& c, const json& body) {
        return TwoUsersTest::create(c, "/api/knowledge/documents", body);
    }
};

// Covers a document with its optional fields filled and one without them, and what counts as a
// view.
TEST_F(KnowledgeApi, DocumentShapeAndViewCounting) {
    auto c = server->client(owner.token);
    auto doc = create(*c, {{"title", "Style guide"},
                           {"content", "Use sentence case."},
                           {"type", "markdown"},
                           {"category", "Design"},
                           {"author", "User"},
                           {"tags", {"writing", "ui"}},
                           {"file_size", "0 KB"}});
    EXPECT_EQ(doc.at("type"), "markdown");
    EXPECT_EQ(doc.at("category"), "Design");
    EXPECT_EQ(doc.at("author"), "User");
    EXPECT_EQ(doc.at("tags"), json({"writing", "ui"}));
    EXPECT_EQ(doc.at("views"), 0);
    EXPECT_EQ(doc.at("file_size"), "0 KB");
    EXPECT_EQ(doc.at("updated_at").get<std::string>().back(), 'Z');

    const std::string path = "/api/knowledge/documents/" + doc["id"].get<std::string>();
    // A read counts itself before it answers: creation gives 0, the first read 1 and the second 2.
    EXPECT_EQ(json_of(c->Get(path)).at("views"), 1);
    EXPECT_EQ(json_of(c->Get(path)).at("views"), 2);
    auto listed = json_of(c->Get("/api/knowledge/documents"));
    // Looked up by id and not by position, because documents from the suite's other tests may be
    // in the same listing.
    auto found = std::find_if(listed.begin(), listed.end(), [&](auto& d) { return d["id"] == doc["id"]; });
    // Stops the test here if the document is not listed, as the next line dereferences the
    // iterator.
    ASSERT_NE(found, listed.end());
    EXPECT_EQ((*found)["views"], 2) << "listing shows the count without adding to it";

    auto bare = create(*c, {{"title", "Bare"}, {"content", "c"}, {"type", "url"}});
    EXPECT_EQ(bare.at("tags"), json::array());
    EXPECT_FALSE(bare.contains("category")) << "absent, which readers show as General";
    EXPECT_FALSE(bare.contains("author"));
}

TEST_F(KnowledgeApi, PartialUpdateAndDelete) {
    auto c = server->client(owner.token);
    auto doc = create(*c, {{"title", "Old"}, {"content", "Body"}, {"type", "text"}, {"tags", {"a"}}});
    const std::string path = "/api/knowledge/documents/" + doc["id"].get<std::string>();
    // The content is not sent and must survive. Tags are replaced as a whole, not merged: "a" is
    // gone once "b" and "c" are stored.
    auto updated = json_of(put_json(*c, path, {{"title", "New"}, {"tags", {"b", "c"}}, {"type", "code"}}));
    EXPECT_EQ(updated.at("title"), "New");
    EXPECT_EQ(updated.at("content"), "Body");
    EXPECT_EQ(updated.at("type"), "code");
    EXPECT_EQ(updated.at("tags"), json({"b", "c"}));
    // The times are compared as text. Equal is allowed because the creation and the update may
    // fall within the same tick of the clock.
    EXPECT_GE(updated.at("updated_at").get<std::string>(), doc.at("updated_at").get<std::string>());
    ASSERT_EQ(c->Delete(path)->status, 204);
    EXPECT_EQ(c->Get(path)->status, 404);
}

// Runs on its own server, because the expected lists name each title and documents from other
// tests would upset them. The four documents are created oldest first, so the listing shows them
// in reverse.
TEST_F(KnowledgeApi, ListingFiltersNewestFirst) {
    TestServer own_server;
    auto account = own_server.register_user();
    auto c = own_server.client(account.token);
    create(*c, {{"title", "Runbook"}, {"content", "Restart the QUEUE"}, {"type", "text"}, {"tags", {"ops"}}});
    create(*c,
           {{"title", "API notes"}, {"content", "Keys rotate"}, {"type", "code"}, {"tags", {"Security"}}});
    create(*c, {{"title", "Roadmap"}, {"content", "Q3 goals"}, {"type", "markdown"}, {"tags", {"planning"}}});
    create(*c, {{"title", "über uns"}, {"content", "ПЛАН на год"}, {"type", "text"}, {"tags", {"Σχέδιο"}}});

    struct Case {
        std::string query;
        std::vector<std::string> titles;
    };
    // The searches rely on words that occur in one document only: "QUEUE" in a content, "Security"
    // in a tag, "Road" in a title. The letter "o" is in several documents, so its case shows that
    // search and type narrow the result together. Skipping 3 of 4 leaves the oldest, and a limit
    // of 0 means no documents, not no limit.
    const std::vector<Case> cases = {
        {"", {"über uns", "Roadmap", "API notes", "Runbook"}},
        {"?search=queue", {"Runbook"}},                      // content
        {"?search=SECUR", {"API notes"}},                    // part of a tag, any case
        {"?search=road", {"Roadmap"}},                       // title
        {"?search=%22", {}},                                 // a quote is not a way into the stored tag list
        {"?search=%25", {}},                                 // nor is a wildcard
        {"?search=%C3%9Cber", {"über uns"}},                 // "Über": letters beyond ASCII fold too
        {"?search=%D0%BF%D0%BB%D0%B0%D0%BD", {"über uns"}},  // "план" in the content
        {"?search=%CF%83%CF%87", {"über uns"}},              // "σχ" in a tag
        {"?doc_type=code", {"API notes"}},
        {"?doc_type=pdf", {}},
        {"?search=o&doc_type=markdown", {"Roadmap"}},
        {"?skip=3", {"Runbook"}},
        {"?limit=2", {"über uns", "Roadmap"}},
        {"?skip=0&limit=0", {}},
    };
    // Both listings take the same parameters and must give the same titles in the same order.
    for (const std::string listing : {"/api/knowledge/documents", "/api/knowledge/summaries"}) {
        for (auto& tc : cases) {
            SCOPED_TRACE(listing + tc.query);
            auto docs = json_of(c->Get(listing + tc.query));
            // A refusal would be a JSON object, so this stops the test before the loop reads
            // titles from it.
            ASSERT_TRUE(docs.is_array());
            std::vector<std::string> titles;
            for (auto& d : docs) titles.push_back(d.at("title"));
            EXPECT_EQ(titles, tc.titles);
        }
    }
}

TEST_F(KnowledgeApi, SummariesLeaveOutTheTextAndGiveItsLength) {
    // A server of its own keeps the listing to the four documents made here, which the length
    // lookup and the index 0 below depend on.
    TestServer own_server;
    auto account = own_server.register_user();
    auto c = own_server.client(account.token);
    // Lengths as a browser counts them: a character beyond the basic plane is two.
    const std::map<std::string, int> lengths = {{"plain", 5},
                                                {"über", 4},
                                                {"a\xF0\x9F\x98\x80"
                                                 "b",
                                                 4}};
    // Each text serves as title, content and lookup key. The one with the emoji counts 1 + 2 + 1 =
    // 4, though it is three characters and six bytes. Its literal is split before the "b" because
    // a hex escape takes in all hex digits that follow it.
    for (auto& [content, length] : lengths)
        create(*c, {{"title", content}, {"content", content}, {"type", "text"}});
    auto full = create(*c, {{"title", "Full"},
                            {"content", "c"},
                            {"type", "pdf"},
                            {"category", "Design"},
                            {"author", "Ana"},
                            {"tags", {"b", "a"}},
                            {"file_size", "0 KB"}});
    // One read gives this document a view, so the comparison below also meets a count other than
    // 0.
    c->Get("/api/knowledge/documents/" + full.at("id").get<std::string>());

    auto summaries = json_of(c->Get("/api/knowledge/summaries"));
    auto documents = json_of(c->Get("/api/knowledge/documents"));
    ASSERT_EQ(summaries.size(), documents.size());
    // Compared index by index, which checks the order of the two listings as well as their fields.
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        auto summary = summaries[i];
        auto expected = documents[i];
        SCOPED_TRACE(expected.at("title").get<std::string>());
        auto content = expected.at("content").get<std::string>();
        // Only "Full" has a content that is not in the map: "c", of length 1.
        EXPECT_EQ(summary.at("content_length"), lengths.contains(content) ? lengths.at(content) : 1);
        // Takes away the fields that belong to one listing only. The file size is removed from the
        // full listing alone, so a summary that carried one would fail the comparison. Erasing a
        // key that is not there does nothing.
        summary.erase("content_length");
        expected.erase("content");
        expected.erase("file_size");
        EXPECT_EQ(summary, expected) << "every other field as the full listing has it, in its order";
    }
    // "Full" was created last, so it comes first. Its tags keep the order they were sent in and
    // are not sorted.
    EXPECT_EQ(summaries[0].at("views"), 1);
    EXPECT_EQ(summaries[0].at("tags"), json({"b", "a"}));
}

TEST_F(KnowledgeApi, InvalidDocumentsAreRefused) {
    auto c = server->client(owner.token);
    struct Case {
        json body;
        std::string detail;
    };
    // Each body has a single fault, so just one message fits. The texts are compared whole:
    // rewording one, or adding a document type, means changing this table too.
    const std::vector<Case> cases = {
        {{{"title", "t"}, {"content", "c"}, {"type", "video"}},
         "Field 'type' must be one of: markdown, text, code, pdf, url"},
        {{{"title", "t"}, {"type", "text"}}, "Field 'content' is required"},
        {{{"content", "c"}, {"type", "text"}}, "Field 'title' is required"},
        {{{"title", "t"}, {"content", "c"}, {"type", "text"}, {"tags", {1, 2}}},
         "Field 'tags' must be a list of strings"},
        {{{"title", "t"}, {"content", "c"}, {"type", "text"}, {"tags", "a,b"}},
         "Field 'tags' must be a list of strings"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.body.dump());
        auto result = post_json(*c, "/api/knowledge/documents", tc.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422);
        EXPECT_EQ(json_of(result).value("detail", ""), tc.detail);
    }
    // A negative number, a word and a fraction are refused, and so is 9999999999, which is all
    // digits but too large. All four get the same message.
    for (const std::string name : {"skip", "limit"}) {
        for (const std::string value : {"-1", "ten", "1.5", "9999999999"}) {
            SCOPED_TRACE(name + "=" + value);
            auto result = c->Get("/api/knowledge/documents?" + name + "=" + value);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 422);
            EXPECT_EQ(json_of(result).value("detail", ""),
                      "Query parameter '" + name + "' must be a non-negative integer");
        }
    }
    // The type is checked on an update too, even when it is the only field sent.
    auto doc = create(*c, {{"title", "t"}, {"content", "c"}, {"type", "text"}});
    auto result =
        put_json(*c, "/api/knowledge/documents/" + doc["id"].get<std::string>(), {{"type", "Video"}});
    EXPECT_EQ(result->status, 422);
}

// The stranger gets the same 404 as for a document that does not exist; a 403 would reveal that
// the id is in use.
TEST_F(KnowledgeApi, AnotherUsersDocumentsAnswerNotFound) {
    auto mine = server->client(owner.token);
    auto doc = create(*mine, {{"title", "Private"}, {"content", "c"}, {"type", "text"}});
    const std::string path = "/api/knowledge/documents/" + doc["id"].get<std::string>();
    auto theirs = server->client(stranger.token);
    // Filled one by one because a result can be moved but not copied, which rules out a braced
    // list.
    std::vector<httplib::Result> results;
    results.push_back(theirs->Get(path));
    results.push_back(put_json(*theirs, path, {{"title", "Taken"}}));
    results.push_back(theirs->Delete(path));
    for (auto& result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        EXPECT_EQ(json_of(result).value("detail", ""), "Document not found");
    }
    // The stranger creates no documents in this suite, so the summaries must be empty without a
    // filter as well.
    EXPECT_TRUE(json_of(theirs->Get("/api/knowledge/documents?search=Private")).empty());
    EXPECT_TRUE(json_of(theirs->Get("/api/knowledge/summaries")).empty());
    // This is the first read by the owner, so it answers 1; a counted read by the stranger would
    // make it 2.
    auto after = json_of(mine->Get(path));
    EXPECT_EQ(after.at("title"), "Private");
    EXPECT_EQ(after.at("views"), 1) << "the stranger's reads counted no views";
}

}  // namespace
