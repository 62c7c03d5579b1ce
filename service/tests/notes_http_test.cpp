// Collections and notes over HTTP: record shapes, listing filters, validation texts and
// the rule that another user's records do not exist.
#include <gtest/gtest.h>

#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Drives the collection and note endpoints as two signed-in users and checks the records, listings
// and error texts that come back. Tests that compare a whole listing start a server and account of
// their own, while the others use the fixture's owner and look only at records they made. Records
// are created first and their ids are put into later paths, so the order of the requests within a
// test matters. The last test stands outside the fixture because it restarts its server.
class NotesApi : public TwoUsersTest {
protected:
    std::unique_ptr<httplib::Client> as_owner() { return server->client(owner.token); }
    std::unique_ptr<httplib::Client> as_stranger() { return server->client(stranger.token); }

    // Keeps the order of the listing, so one comparison checks which notes came back and how they
    // were sorted. A note without a title makes at() throw, which fails the test.
    static std::vector<std::string> titles(const json& notes) {
        std::vector<std::string> out;
        for (auto& n : notes) out.push_back(n.at("title"));
        return out;
    }
};

TEST_F(NotesApi, CollectionLifecycleKeepsItsNotes) {
    auto c = as_owner();
    auto work = create(*c, "/api/notes/collections", {{"name", " Work "}, {"icon", "folder"}});
    EXPECT_EQ(work.at("name"), " Work ") << "kept as typed";
    EXPECT_EQ(work.at("icon"), "folder");
    EXPECT_TRUE(work.at("id").is_string());
    auto home = create(*c, "/api/notes/collections", {{"name", "Home"}});
    EXPECT_FALSE(home.contains("icon")) << "absent, which readers show as a folder";

    auto listed = json_of(c->Get("/api/notes/collections"));
    // A lower bound, since the owner's account is not set up by this test and may hold other
    // collections.
    ASSERT_GE(listed.size(), 2u);
    // Both are looked up by id, and their positions are then compared: the collection created
    // first must come earlier in the list.
    auto work_at = std::find_if(listed.begin(), listed.end(), [&](auto& x) { return x["id"] == work["id"]; });
    auto home_at = std::find_if(listed.begin(), listed.end(), [&](auto& x) { return x["id"] == home["id"]; });
    EXPECT_LT(work_at, home_at) << "oldest first";

    // Sends the name alone, so the icon that comes back must be the stored one.
    auto renamed =
        json_of(put_json(*c, "/api/notes/collections/" + work["id"].get<std::string>(), {{"name", "Job"}}));
    EXPECT_EQ(renamed.at("name"), "Job");
    EXPECT_EQ(renamed.at("icon"), "folder") << "fields left out stay";

    auto note =
        create(*c, "/api/notes", {{"title", "Inside"}, {"content", "x"}, {"collection_id", work["id"]}});
    EXPECT_EQ(note.at("collection_id"), work["id"]);
    // Deletes the collection while a note is still filed in it; the note has to stay readable,
    // with its collection_id set to null.
    auto removed = c->Delete("/api/notes/collections/" + work["id"].get<std::string>());
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    auto kept = json_of(c->Get("/api/notes/" + note["id"].get<std::string>()));
    EXPECT_EQ(kept.at("title"), "Inside");
    EXPECT_TRUE(kept.at("collection_id").is_null()) << "the note outlives its collection";
}

TEST_F(NotesApi, NoteRecordShapeAndPartialUpdate) {
    auto c = as_owner();
    auto note =
        create(*c, "/api/notes",
               {{"title", "Untitled Document"}, {"content", "Start writing..."}, {"is_pinned", false}});
    for (auto field : {"id", "title", "content", "created_at", "updated_at"})
        EXPECT_TRUE(note.at(field).is_string());
    EXPECT_TRUE(note.at("collection_id").is_null());
    EXPECT_EQ(note.at("is_pinned"), false);
    // Timestamps end in Z, the ISO 8601 mark for UTC.
    EXPECT_EQ(note.at("created_at").get<std::string>().back(), 'Z');

    auto path = "/api/notes/" + note["id"].get<std::string>();
    // Only the content is sent, so the title must keep its earlier value.
    auto updated = json_of(put_json(*c, path, {{"content", "Real text"}}));
    EXPECT_EQ(updated.at("title"), "Untitled Document");
    EXPECT_EQ(updated.at("content"), "Real text");
    // Compares whole records: the answer to a PUT must be what a later GET returns, updated_at
    // included.
    EXPECT_EQ(json_of(c->Get(path)), updated);

    auto folder = create(*c, "/api/notes/collections", {{"name", "Folder"}});
    EXPECT_EQ(json_of(put_json(*c, path, {{"collection_id", folder["id"]}})).at("collection_id"),
              folder["id"]);
    // An empty string takes the note out of its collection, and the record then shows null, not
    // "".
    EXPECT_TRUE(json_of(put_json(*c, path, {{"collection_id", ""}})).at("collection_id").is_null());

    ASSERT_EQ(c->Delete(path)->status, 204);
    EXPECT_EQ(c->Get(path)->status, 404);
}

// SQLite keeps a NUL character inside a text; PostgreSQL's text cannot hold one, so there the
// note is refused instead of being cut short.
TEST_F(NotesApi, ATextWithANulCharacterIsKeptWholeOrRefused) {
    auto c = as_owner();
    // The length is spelled out (6 + 1 + 5 = 12) because building the string from the literal
    // alone would stop at the NUL and leave just "before".
    const std::string title("before\0after", 12);
    auto result = post_json(*c, "/api/notes", {{"title", title}, {"content", ""}});
    ASSERT_TRUE(result);
    if (on_postgresql()) {
        EXPECT_EQ(result->status, 422);
        // The refusal has to mention the NUL, so that the caller can tell what was wrong with the
        // text.
        EXPECT_NE(result->body.find("NUL"), std::string::npos) << result->body;
    } else {
        // Must hold before the next line, which reads the new note's id from this answer.
        ASSERT_EQ(result->status, 201);
        EXPECT_EQ(json_of(c->Get("/api/notes/" + json_of(result).at("id").get<std::string>())).at("title"),
                  title);
    }
}

TEST_F(NotesApi, SearchIgnoresCaseInEveryScript) {
    // A separate server and a new account, so that a search can return nothing but the two notes
    // below.
    TestServer own_server;
    auto account = own_server.register_user();
    auto c = own_server.client(account.token);
    create(*c, "/api/notes", {{"title", "ÖFFNUNGSZEITEN"}, {"content", "Mo–Fr"}});
    create(*c, "/api/notes", {{"title", "Plain"}, {"content", "Ελληνικά μαθήματα"}});
    // The search terms are percent-encoded UTF-8. The first is lower case and finds a title in
    // capitals; the second is in capitals and finds lower-case Greek in a note's content. Case is
    // folded but accents are not, so "offnung" finds nothing.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"%C3%B6ffnung", {"ÖFFNUNGSZEITEN"}},           // öffnung
        {"%CE%95%CE%9B%CE%9B%CE%97%CE%9D", {"Plain"}},  // ΕΛΛΗΝ
        {"offnung", {}},                                // accents still count
    };
    for (const auto& [search, expected] : cases)
        EXPECT_EQ(titles(json_of(c->Get(std::string("/api/notes?search=") + search))), expected) << search;
}

TEST_F(NotesApi, ListingIsNewestFirstWithFilters) {
    TestServer own_server;  // a clean account, so the listing holds only this test's notes
    auto account = own_server.register_user();
    auto c = own_server.client(account.token);
    auto ideas = create(*c, "/api/notes/collections", {{"name", "Ideas"}});
    // The order of these three calls sets the expected listing: "App IDEA" is created last and
    // must come first.
    create(*c, "/api/notes", {{"title", "Garden plan"}, {"content", "Tomatoes and 100% beans"}});
    create(*c, "/api/notes", {{"title", "Book list"}, {"content", "Dune"}, {"collection_id", ideas["id"]}});
    create(*c, "/api/notes",
           {{"title", "App IDEA"}, {"content", "a garden_app"}, {"collection_id", ideas["id"]}});

    struct Case {
        std::string query;
        std::vector<std::string> titles;
    };
    const std::string in_ideas = "collection_id=" + ideas["id"].get<std::string>();
    // "GARDEN" finds one note by its title and the other by "garden_app" in its content. Were "_"
    // a wildcard, "n_p" would match the "n p" in "Garden plan". Skip applies before limit:
    // skipping "App IDEA" and taking one leaves "Book list". A limit of 0 gives an empty list, not
    // an unlimited one.
    const std::vector<Case> cases = {
        {"", {"App IDEA", "Book list", "Garden plan"}},
        {"?" + in_ideas, {"App IDEA", "Book list"}},
        {"?search=GARDEN", {"App IDEA", "Garden plan"}},  // title or content, any case
        {"?search=idea&" + in_ideas, {"App IDEA"}},
        {"?search=100%25", {"Garden plan"}},  // % is literal
        {"?search=n_p", {}},                  // _ is literal too
        {"?skip=1", {"Book list", "Garden plan"}},
        {"?skip=1&limit=1", {"Book list"}},
        {"?limit=0", {}},
        {"?collection_id=", {"App IDEA", "Book list", "Garden plan"}},  // empty means no filter
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.query);
        auto result = c->Get("/api/notes" + tc.query);
        ASSERT_TRUE(result);
        // A refused request would have no list to compare, so this case stops the test.
        ASSERT_EQ(result->status, 200);
        auto notes = json_of(result);
        ASSERT_TRUE(notes.is_array()) << "listed as a plain JSON array";
        EXPECT_EQ(titles(notes), tc.titles);
    }
}

TEST_F(NotesApi, InvalidInputIsRefusedWithTheFieldNamed) {
    auto c = as_owner();
    struct Case {
        std::string method;
        std::string path;
        std::string body;
        int status;
        std::string detail;
    };
    // A collection_id of the wrong type is a 422, while a well-formed one that matches nothing is
    // a 404, for a new note and for the listing filter alike. A name made of spaces counts as
    // empty, although spaces around a real name are kept. Broken JSON and valid JSON that is not
    // an object have separate messages.
    const std::vector<Case> cases = {
        {"POST", "/api/notes", "{}", 422, "Field 'title' is required"},
        {"POST", "/api/notes", R"({"title": 5})", 422, "Field 'title' must be a string"},
        {"POST", "/api/notes", R"({"title": "t", "is_pinned": "yes"})", 422,
         "Field 'is_pinned' must be true or false"},
        {"POST", "/api/notes", R"({"title": "t", "collection_id": 7})", 422,
         "Field 'collection_id' must be a string"},
        {"POST", "/api/notes", "[1]", 422, "Request body must be a JSON object"},
        {"POST", "/api/notes", "{not json", 422, "Request body is not valid JSON"},
        {"POST", "/api/notes", R"({"title": "t", "collection_id": "nope"})", 404, "Collection not found"},
        {"POST", "/api/notes/collections", R"({"name": "  "})", 422, "Field 'name' must not be empty"},
        {"POST", "/api/notes/collections", R"({"icon": "folder"})", 422, "Field 'name' is required"},
        {"GET", "/api/notes?skip=-1", "", 422, "Query parameter 'skip' must be a non-negative integer"},
        {"GET", "/api/notes?limit=ten", "", 422, "Query parameter 'limit' must be a non-negative integer"},
        {"GET", "/api/notes?collection_id=nope", "", 404, "Collection not found"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.method + " " + tc.path + " " + tc.body);
        // The table holds only GET and POST, so anything other than GET is posted; a row with
        // another method needs a branch here.
        auto result = tc.method == "GET" ? c->Get(tc.path) : c->Post(tc.path, tc.body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, tc.status);
        // A missing detail reads as an empty string, so it shows up as a plain mismatch and the
        // remaining rows still run.
        EXPECT_EQ(json_of(result).value("detail", ""), tc.detail);
    }
}

TEST_F(NotesApi, AnotherUsersRecordsAnswerNotFound) {
    auto mine = as_owner();
    auto folder = create(*mine, "/api/notes/collections", {{"name", "Private"}});
    auto note =
        create(*mine, "/api/notes", {{"title", "Secret"}, {"content", "s"}, {"collection_id", folder["id"]}});
    const std::string folder_path = "/api/notes/collections/" + folder["id"].get<std::string>();
    const std::string note_path = "/api/notes/" + note["id"].get<std::string>();

    auto theirs = as_stranger();
    // The stranger needs a note of their own to try filing it into the owner's collection, which
    // is the last row of the table.
    auto own_note = create(*theirs, "/api/notes", {{"title", "Mine"}});
    const std::string own_note_path = "/api/notes/" + own_note["id"].get<std::string>();
    struct Case {
        std::string method;
        std::string path;
        // Stays null for GET and DELETE, which send no body.
        json body;
        std::string detail;
    };
    // Covers reading, changing and deleting, and also the indirect ways in: filtering by the
    // owner's collection, creating a note in it and moving one's own note there. The details are
    // the same as for an id that does not exist, so an answer does not reveal that the record is
    // there.
    const std::vector<Case> cases = {
        {"GET", note_path, nullptr, "Note not found"},
        {"PUT", note_path, {{"title", "Taken"}}, "Note not found"},
        {"DELETE", note_path, nullptr, "Note not found"},
        {"PUT", folder_path, {{"name", "Taken"}}, "Collection not found"},
        {"DELETE", folder_path, nullptr, "Collection not found"},
        {"GET", "/api/notes?collection_id=" + folder["id"].get<std::string>(), nullptr,
         "Collection not found"},
        {"POST", "/api/notes", {{"title", "Sneak"}, {"collection_id", folder["id"]}}, "Collection not found"},
        {"PUT", own_note_path, {{"collection_id", folder["id"]}}, "Collection not found"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.method + " " + tc.path);
        httplib::Result result = tc.method == "GET"      ? theirs->Get(tc.path)
                                 : tc.method == "DELETE" ? theirs->Delete(tc.path)
                                 : tc.method == "PUT"    ? put_json(*theirs, tc.path, tc.body)
                                                         : post_json(*theirs, tc.path, tc.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        EXPECT_EQ(json_of(result).value("detail", ""), tc.detail);
    }
    // Read back as the owner after the whole table has run, since a 404 alone would not prove that
    // the PUT and DELETE requests changed nothing.
    EXPECT_EQ(json_of(mine->Get(note_path)).at("title"), "Secret") << "untouched";
    EXPECT_EQ(json_of(mine->Get(note_path)).at("collection_id"), folder["id"]);
    auto collections = json_of(mine->Get("/api/notes/collections"));
    EXPECT_TRUE(
        std::any_of(collections.begin(), collections.end(), [&](auto& x) { return x["name"] == "Private"; }));
    // The refused move must leave the stranger's note without a collection.
    EXPECT_TRUE(json_of(theirs->Get(own_note_path)).at("collection_id").is_null());
    // Also shows that the refused "Sneak" note was not stored. The exact match needs a stranger's
    // account with no other notes in it.
    EXPECT_EQ(titles(json_of(theirs->Get("/api/notes"))), std::vector<std::string>{"Mine"})
        << "listings are per user";
    auto their_collections = json_of(theirs->Get("/api/notes/collections"));
    EXPECT_TRUE(std::none_of(their_collections.begin(), their_collections.end(),
                             [](auto& x) { return x["name"] == "Private"; }));
}

}  // namespace

namespace {

// Writes a collection, a note and a conversation, restarts the server and reads them back.
TEST(NotesStorage, RecordsSurviveARestart) {
    TestServer server;
    auto account = server.register_user();
    auto c = server.client(account.token);
    auto folder = json_of(post_json(*c, "/api/notes/collections", {{"name", "Kept"}}));
    auto note = json_of(post_json(*c, "/api/notes", {{"title", "Durable"}, {"collection_id", folder["id"]}}));
    auto chat = json_of(post_json(*c, "/api/chat/conversations", {{"content", "remember this"}}));

    server.restart();
    // Uses the token from before the restart, so the sign-in has to survive along with the
    // records.
    auto again = server.client(account.token);
    // The whole record is compared, so its timestamps and collection_id must come back unchanged
    // too.
    EXPECT_EQ(json_of(again->Get("/api/notes/" + note["id"].get<std::string>())), note);
    EXPECT_EQ(json_of(again->Get("/api/notes/collections")).at(0).at("name"), "Kept");
    // One text was posted, yet the conversation must come back with two messages.
    EXPECT_EQ(
        json_of(again->Get("/api/chat/conversations/" + chat["id"].get<std::string>())).at("messages").size(),
        2u);
}

}  // namespace
