// Limits on what records may hold, across every endpoint that writes them: numbers that do
// not fit and texts too long (or empty where a title is needed) get 422 naming the field,
// and the stored record stays as it was.
#include <gtest/gtest.h>

#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Suite-wide fixture: one record of each kind is created once for the owner, and its id is shared
// by the tests through static members. The tests run against one server, so a record that one test
// adds or edits is still there for the tests after it.
class InputLimits : public TwoUsersTest {
protected:
    static void SetUpTestSuite() {
        // The base set-up has to run first, because the server and the owner's token used on the
        // next line come from it.
        TwoUsersTest::SetUpTestSuite();
        auto c = server->client(owner.token);
        // The column is made before the task, which needs its id. Each id is converted from JSON
        // to a string here, so an answer without a string id throws and stops the suite's set-up.
        column = create(*c, "/api/tasks/columns", {{"name", "Todo"}})["id"];
        task = create(*c, "/api/tasks", {{"title", "Kept task"}, {"column_id", column}})["id"];
        collection = create(*c, "/api/notes/collections", {{"name", "Kept collection"}})["id"];
        note = create(*c, "/api/notes", {{"title", "Kept note"}, {"content", "body"}})["id"];
        document = create(*c, "/api/knowledge/documents",
                          {{"title", "Kept document"}, {"content", "text"}, {"type", "text"}})["id"];
    }

    // Chooses the request helper by method name. Anything other than PUT or PATCH goes out as a
    // POST, so a new method in the table needs its own branch here.
    static httplib::Result send(httplib::Client& c, const std::string& method, const std::string& path,
                                const json& body) {
        if (method == "PUT") return put_json(c, path, body);
        if (method == "PATCH") return patch_json(c, path, body);
        return post_json(c, path, body);
    }

    // Static because GoogleTest builds a new fixture object for each test, while the set-up above
    // runs once for the suite.
    static inline std::string column, task, collection, note, document;
};

// A JSON integer one past the largest signed 64-bit value, which a careless reader wraps to 0.
const json kPastInt64 = json::parse("9223372036854775808");

// One-byte letters, so the length is the same counted in bytes or in characters: chars(201) is one
// past a limit of 200 either way.
std::string chars(std::size_t n) { return std::string(n, 'x'); }

// Sends each bad request in turn over one client and compares snapshots of the owner's records
// from before the first and after the last.
TEST_F(InputLimits, OutOfRangeAndOverLongInputsAreRefusedAndChangeNothing) {
    auto c = server->client(owner.token);
    const std::string task_path = "/api/tasks/" + task;
    const std::string note_path = "/api/notes/" + note;
    const std::string document_path = "/api/knowledge/documents/" + document;
    // A valid document with nothing optional in it. Each document case below changes or adds one
    // field, so the refusal can only be about that field.
    const json document_body = {{"title", "d"}, {"content", "c"}, {"type", "text"}};
    // Takes the body by value, so the shared document_body stays valid for the next case.
    // Assigning by key replaces a field such as "title" and adds one such as "tags".
    auto with = [](json body, const char* field, json value) {
        body[field] = std::move(value);
        return body;
    };
    struct Case {
        std::string method;
        std::string path;
        json body;
        std::string field;
    };
    // Text cases sit one past their limit, such as 201 for a limit of 200, or are empty. The
    // numbers reach the service in different JSON forms: 9223372036854775808 still parses as an
    // unsigned integer, while -9223372036854775809 fits no 64-bit type and becomes a float, like
    // 1.5 and 1e300. Tags have two limits, one on the length of a tag (101 characters here) and
    // one on their number (51 here).
    const std::vector<Case> cases = {
        {"POST", "/api/tasks/columns", {{"name", "c"}, {"position", kPastInt64}}, "position"},
        {"PUT", "/api/tasks/columns/" + column, {{"position", 1.5}}, "position"},
        {"PUT",
         "/api/tasks/columns/" + column,
         {{"position", json::parse("-9223372036854775809")}},
         "position"},
        {"PUT", "/api/tasks/columns/" + column, {{"name", chars(201)}}, "name"},
        {"POST", "/api/tasks", {{"title", "t"}, {"column_id", column}, {"position", kPastInt64}}, "position"},
        {"PATCH", task_path + "/move", {{"column_id", column}, {"position", kPastInt64}}, "position"},
        {"PATCH", task_path + "/move", {{"column_id", column}, {"position", 1e300}}, "position"},
        {"PUT", task_path, {{"title", chars(501)}}, "title"},
        {"PUT", task_path, {{"title", ""}}, "title"},
        {"PUT", task_path, {{"category", chars(101)}}, "category"},
        {"PUT", task_path, {{"description", chars(1'000'001)}}, "description"},
        {"POST", "/api/notes/collections", {{"name", chars(201)}}, "name"},
        {"POST", "/api/notes/collections", {{"name", "n"}, {"icon", chars(101)}}, "icon"},
        {"PUT", "/api/notes/collections/" + collection, {{"icon", chars(101)}}, "icon"},
        {"POST", "/api/notes", {{"title", chars(501)}}, "title"},
        {"PUT", note_path, {{"title", chars(501)}}, "title"},
        {"PUT", note_path, {{"content", chars(1'000'001)}}, "content"},
        {"POST", "/api/knowledge/documents", with(document_body, "title", ""), "title"},
        {"POST", "/api/knowledge/documents", with(document_body, "content", chars(1'000'001)), "content"},
        {"POST", "/api/knowledge/documents", with(document_body, "tags", json::array({chars(101)})), "tags"},
        {"POST", "/api/knowledge/documents", with(document_body, "tags", std::vector<std::string>(51, "t")),
         "tags"},
        {"PUT", document_path, {{"title", chars(501)}}, "title"},
        {"PUT", document_path, {{"author", chars(101)}}, "author"},
        {"PUT", document_path, {{"category", chars(101)}}, "category"},
        {"POST", "/api/chat/conversations", {{"title", chars(501)}}, "title"},
        {"PUT", "/api/settings", {{"theme", chars(201)}}, "theme"},
        {"PUT", "/api/settings", {{"ai_model", ""}}, "ai_model"},
        {"POST", "/api/integrations", {{"integration_name", chars(201)}}, "integration_name"},
        {"PUT", "/api/auth/me", {{"full_name", chars(201)}}, "full_name"},
    };
    // The snapshot holds whole answers for the kept task, the kept note, columns, collections,
    // settings, integrations and the profile, and only counts for the other listings. The document
    // is not read by its path, because such a read adds a view and would make two snapshots differ
    // by itself.
    auto before = [&] {
        return json{json_of(c->Get(task_path)),
                    json_of(c->Get("/api/tasks/columns")),
                    json_of(c->Get("/api/notes/collections")),
                    json_of(c->Get(note_path)),
                    json_of(c->Get("/api/notes")).size(),
                    json_of(c->Get("/api/knowledge/documents")).size(),
                    json_of(c->Get("/api/chat/conversations")).size(),
                    json_of(c->Get("/api/settings")),
                    json_of(c->Get("/api/integrations")),
                    json_of(c->Get("/api/auth/me"))};
    };
    const json stored = before();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.method + " " + tc.path + " " + tc.field);
        auto result = send(*c, tc.method, tc.path, tc.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422);
        // An absent detail reads as empty text and fails the check below. The quotes are part of
        // what is searched for, so 'name' is not found inside 'full_name'.
        auto detail = json_of(result).value("detail", "");
        EXPECT_NE(detail.find("'" + tc.field + "'"), std::string::npos) << detail;
    }
    // One comparison covers the whole table: a difference means that some case changed a record,
    // without telling which.
    EXPECT_EQ(before(), stored);
}

TEST_F(InputLimits, TheClientsOwnRequestsStayValid) {
    auto c = server->client(owner.token);
    // The note editor saves a title the user cleared; titles and bodies at their limits fit.
    EXPECT_EQ(json_of(put_json(*c, "/api/notes/" + note, {{"title", ""}})).at("title"), "");
    EXPECT_EQ(create(*c, "/api/notes", {{"title", ""}, {"content", "Start writing..."}}).at("title"), "");
    // Exactly at the limits, one character less than the 501 and 1,000,001 refused in the table
    // above.
    EXPECT_EQ(create(*c, "/api/notes", {{"title", chars(500)}, {"content", chars(1'000'000)}}).at("title"),
              chars(500));
    // Characters, not bytes: 500 two-byte letters are a 500-character title.
    std::string accented;
    for (int i = 0; i < 500; ++i) accented += "é";
    EXPECT_EQ(create(*c, "/api/tasks", {{"title", accented}, {"column_id", column}}).at("title"), accented);
    // The knowledge form allows a title of blanks; positions past either end are clamped.
    EXPECT_EQ(create(*c, "/api/knowledge/documents", {{"title", " "}, {"content", "c"}, {"type", "code"}})
                  .at("title"),
              " ");
    // The largest signed 64-bit value is accepted and clamped to the end of the column. The column
    // holds the kept task and the accented one by now, at 0 and 1, so the new task lands at 2.
    // Another task added to this column earlier in the suite would change that number.
    EXPECT_EQ(
        create(*c, "/api/tasks",
               {{"title", "last"}, {"column_id", column}, {"position", json::parse("9223372036854775807")}})
            .at("position"),
        2);
}

// Records written before these limits (or by other means) still load and can be edited field by field.
TEST_F(InputLimits, StoredRecordsBeyondTheLimitsStillLoad) {
    auto c = server->client(owner.token);
    auto old = create(*c, "/api/notes", {{"title", "short"}, {"content", "c"}});
    const std::string long_title = chars(2000);
    {
        // Writes to the service's own store directly, which is how the title gets past the check
        // on requests. The block ends the connection before the service is asked again.
        wexly::Database db(server->store(), 1);
        auto connection = db.acquire();
        connection->prepare("UPDATE notes SET title = ? WHERE id = ?")
            .bind_all(long_title, old["id"].get<std::string>())
            .run();
        // Shows that the update reached the row; otherwise the rest of the test would run on the
        // short title.
        EXPECT_EQ(connection->changes(), 1);
    }

    const std::string path = "/api/notes/" + old["id"].get<std::string>();
    EXPECT_EQ(json_of(c->Get(path)).at("title"), long_title);
    // Only the content is sent, so the 2,000-character title is not measured against the limit of
    // 500 and comes back unchanged.
    auto edited = json_of(put_json(*c, path, {{"content", "new body"}}));
    EXPECT_EQ(edited.at("title"), long_title);
    EXPECT_EQ(edited.at("content"), "new body");
}

}  // namespace
