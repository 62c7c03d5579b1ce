// Columns and tasks over HTTP: listing shape and order, position rules, filters, validation.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <tuple>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// One freshly registered user with a signed-in client. Two boards on the same server are therefore
// two separate users, which the ownership tests rely on.
class Board {
public:
    // client_ needs the token from account_, so account_ has to stay declared first: members are
    // initialised in declaration order, whatever the order written here.
    explicit Board(TestServer& server)
        : account_(server.register_user()), client_(server.client(account_.token)) {}

    httplib::Client& http() { return *client_; }

    // Sends no position, so the new column lands after the user's existing ones. An error answer
    // has no id, and at() then throws and ends the test.
    std::string column(const std::string& name) {
        return json_of(post_json(*client_, "/api/tasks/columns", {{"name", name}})).at("id");
    }

    // `extra` carries optional fields such as priority or position. It is taken by value because
    // title and column_id are written into it, replacing entries of the same name.
    std::string task(const std::string& column_id, const std::string& title, json extra = json::object()) {
        extra["title"] = title;
        extra["column_id"] = column_id;
        auto result = post_json(*client_, "/api/tasks", extra);
        EXPECT_EQ(result->status, 201) << result->body;
        return json_of(result).at("id");
    }

    // Titles of a column's tasks in listing order, checking positions are 0..n-1.
    std::vector<std::string> titles(const std::string& column_id) {
        auto listing = json_of(client_->Get("/api/tasks?column_id=" + column_id));
        std::vector<std::string> out;
        for (const auto& task : listing.at("tasks")) {
            // out.size() is the number of tasks already read, hence the index this one must have.
            // A gap or a duplicate position fails here even when the titles are in the right
            // order.
            EXPECT_EQ(task.at("position"), static_cast<int>(out.size())) << task;
            out.push_back(task.at("title"));
        }
        return out;
    }

private:
    Account account_;
    std::unique_ptr<httplib::Client> client_;
};

using Titles = std::vector<std::string>;

}  // namespace

TEST(Tasks, ListingIsAnObjectWithTasksAndTotalInBoardOrder) {
    TestServer server;
    Board board(server);
    std::string later = board.column("Later");
    // Created second but at position 0, so it pushes "Later" to position 1. L1 is the oldest task
    // and still comes last below, which shows that column position outranks creation order.
    std::string first =
        json_of(post_json(board.http(), "/api/tasks/columns", {{"name", "First"}, {"position", 0}})).at("id");
    board.task(later, "L1");
    board.task(first, "F1");
    board.task(first, "F2");
    auto listing = json_of(board.http().Get("/api/tasks"));
    EXPECT_EQ(listing.at("total"), 3);
    Titles order;
    for (const auto& task : listing.at("tasks")) order.push_back(task.at("title"));
    EXPECT_EQ(order, (Titles{"F1", "F2", "L1"}));

    auto columns = json_of(board.http().Get("/api/tasks/columns"));
    // Indexing below needs an array, so anything else stops the test here.
    ASSERT_TRUE(columns.is_array());
    EXPECT_EQ(columns[0].at("name"), "First");
    EXPECT_EQ(columns[1].at("position"), 1);
}

TEST(Tasks, CreateAnswersTheRecordWithDefaults) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    // The spaces around the title are deliberate input: the service must store the text untrimmed.
    auto created = json_of(post_json(board.http(), "/api/tasks", {{"title", " Title "}, {"column_id", col}}));
    EXPECT_EQ(created.at("title"), " Title ");
    EXPECT_EQ(created.at("description"), "");
    EXPECT_EQ(created.at("priority"), "medium");
    EXPECT_EQ(created.at("status"), "pending");
    EXPECT_TRUE(created.at("category").is_null());
    EXPECT_TRUE(created.at("due_date").is_null());
    EXPECT_EQ(created.at("column_id"), col);
    // Comparing whole records means that creating and fetching must answer the same fields with
    // the same values, including any that the lines above do not check.
    EXPECT_EQ(json_of(board.http().Get("/api/tasks/" + created.at("id").get<std::string>())), created);
}

TEST(Tasks, CreateInsertsAtTheClampedPositionAndShiftsTheOthers) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    board.task(col, "a");
    board.task(col, "b");
    // The list grows as front a b, then front a middle b. Position 99 is cut to 4, the end of a
    // four-task column, and -5 is raised to 0, so "negative" pushes everything else down by one.
    board.task(col, "front", {{"position", 0}});
    board.task(col, "middle", {{"position", 2}});
    board.task(col, "far", {{"position", 99}});
    board.task(col, "negative", {{"position", -5}});
    EXPECT_EQ(board.titles(col), (Titles{"negative", "front", "a", "middle", "b", "far"}));
}

TEST(Tasks, MoveRenumbersBothColumns) {
    TestServer server;
    Board board(server);
    std::string left = board.column("Left");
    std::string right = board.column("Right");
    std::string a = board.task(left, "a");
    board.task(left, "b");
    std::string c = board.task(left, "c");
    board.task(right, "x");
    board.task(right, "y");

    // Taking a out of the left column moves b and c from 1 and 2 to 0 and 1. Putting it at 1 on
    // the right moves y from 1 to 2. The titles() calls below check those numbers as well as the
    // order.
    auto moved =
        patch_json(board.http(), "/api/tasks/" + a + "/move", {{"column_id", right}, {"position", 1}});
    ASSERT_EQ(moved->status, 200);
    EXPECT_EQ(json_of(moved).at("column_id"), right);
    EXPECT_EQ(board.titles(left), (Titles{"b", "c"}));
    EXPECT_EQ(board.titles(right), (Titles{"x", "a", "y"}));

    // Within one column, in both directions and past the end.
    patch_json(board.http(), "/api/tasks/" + c + "/move", {{"column_id", left}, {"position", 0}});
    EXPECT_EQ(board.titles(left), (Titles{"c", "b"}));
    // The column holds two tasks, so 50 ends up as the last index, 1.
    patch_json(board.http(), "/api/tasks/" + c + "/move", {{"column_id", left}, {"position", 50}});
    EXPECT_EQ(board.titles(left), (Titles{"b", "c"}));
    // The position is the index the task has after the move. From x a y, taking a out leaves x y,
    // and inserting at 2 puts it at the end.
    patch_json(board.http(), "/api/tasks/" + a + "/move", {{"column_id", right}, {"position", 2}});
    EXPECT_EQ(board.titles(right), (Titles{"x", "y", "a"}));
}

TEST(Tasks, DeleteClosesTheGap) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    board.task(col, "a");
    std::string b = board.task(col, "b");
    board.task(col, "c");
    // c must drop from position 2 to 1, which titles() checks on the next line.
    EXPECT_EQ(board.http().Delete("/api/tasks/" + b)->status, 204);
    EXPECT_EQ(board.titles(col), (Titles{"a", "c"}));
    EXPECT_EQ(board.http().Get("/api/tasks/" + b)->status, 404);
}

TEST(Tasks, PartialUpdateChangesOnlyTheGivenFieldsAndNullClearsDueDate) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    std::string id =
        board.task(col, "t", {{"description", "d"}, {"due_date", "2026-03-05"}, {"category", "backend"}});
    // Only priority and status are sent. The four fields checked after them were set at creation
    // and must come back unchanged.
    auto updated = json_of(
        put_json(board.http(), "/api/tasks/" + id, {{"priority", "urgent"}, {"status", "completed"}}));
    EXPECT_EQ(updated.at("priority"), "urgent");
    EXPECT_EQ(updated.at("status"), "completed");
    EXPECT_EQ(updated.at("title"), "t");
    EXPECT_EQ(updated.at("description"), "d");
    EXPECT_EQ(updated.at("due_date"), "2026-03-05");
    EXPECT_EQ(updated.at("category"), "backend");
    // An explicit null differs from a missing key: the update above left due_date out and kept it,
    // while null removes it.
    auto cleared = json_of(put_json(board.http(), "/api/tasks/" + id, {{"due_date", nullptr}}));
    EXPECT_TRUE(cleared.at("due_date").is_null());
}

TEST(Tasks, ExactProgressIsKeptUntilAStatusArrivesWithoutIt) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    std::string id = board.task(col, "t");
    // Until a number is set the key is absent altogether, not null or 0, so clients have to test
    // for its presence.
    EXPECT_FALSE(json_of(board.http().Get("/api/tasks/" + id)).contains("progress"));
    // Status and progress arrive together, so the new status does not discard the number. The
    // listing is read afterwards because it must carry progress just as the single record does.
    put_json(board.http(), "/api/tasks/" + id, {{"status", "in_progress"}, {"progress", 37}});
    auto listed = json_of(board.http().Get("/api/tasks")).at("tasks").at(0);
    EXPECT_EQ(listed.at("progress"), 37);
    EXPECT_EQ(listed.at("status"), "in_progress");
    // A title-only edit leaves it; a status alone cannot leave a number that contradicts it.
    EXPECT_EQ(json_of(put_json(board.http(), "/api/tasks/" + id, {{"title", "u"}})).at("progress"), 37);
    EXPECT_FALSE(
        json_of(put_json(board.http(), "/api/tasks/" + id, {{"status", "completed"}})).contains("progress"));
    // 101 and -1 lie just outside the range 0 to 100, and "37" is a string holding a number that
    // would be valid as an integer. All three are refused instead of being clamped or converted,
    // unlike an out-of-range position.
    for (const json& bad : {json(101), json(-1), json("37")})
        EXPECT_EQ(put_json(board.http(), "/api/tasks/" + id, {{"progress", bad}})->status, 422) << bad;
}

TEST(Tasks, DueDateIsAnsweredAsSentAndMustBeADate) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    // The text must come back character for character: the fraction of a second stays, and the
    // +07:00 time is not converted to UTC. 2024 is a leap year, so its 29 February exists.
    for (const char* good :
         {"2026-03-05", "2026-03-05T09:30:00Z", "2026-03-05T09:30:00.123+07:00", "2024-02-29"}) {
        std::string id = board.task(col, "t", {{"due_date", good}});
        EXPECT_EQ(json_of(board.http().Get("/api/tasks/" + id)).at("due_date"), good);
    }
    // A correct shape is not enough: month 13, hour 25 and 29 February in the non-leap year 2025
    // are refused too. The other two are not in year-month-day form.
    for (const char* bad : {"tomorrow", "2026-13-01", "2025-02-29", "2026-03-05T25:00", "05/03/2026"}) {
        auto result =
            post_json(board.http(), "/api/tasks", {{"title", "t"}, {"column_id", col}, {"due_date", bad}});
        EXPECT_EQ(result->status, 422) << bad;
        EXPECT_NE(json_of(result).at("detail").get<std::string>().find("due_date"), std::string::npos);
    }
}

TEST(Tasks, ValidationNamesTheField) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Todo");
    struct Case {
        const char* field;
        json body;
    };
    // Each body breaks one rule and is otherwise acceptable, so the error can be about the named
    // field alone. The cases cover missing, empty, unknown and wrongly typed values. The column is
    // a real one, so a 404 for it cannot get in the way.
    const Case cases[] = {
        {"title", {{"column_id", col}}},
        {"title", {{"column_id", col}, {"title", ""}}},
        {"column_id", {{"title", "t"}}},
        {"priority", {{"title", "t"}, {"column_id", col}, {"priority", "critical"}}},
        {"status", {{"title", "t"}, {"column_id", col}, {"status", "done"}}},
        {"position", {{"title", "t"}, {"column_id", col}, {"position", "first"}}},
        {"description", {{"title", "t"}, {"column_id", col}, {"description", 5}}},
    };
    for (const auto& bad : cases) {
        auto result = post_json(board.http(), "/api/tasks", bad.body);
        EXPECT_EQ(result->status, 422) << bad.body;
        EXPECT_NE(json_of(result).at("detail").get<std::string>().find(bad.field), std::string::npos)
            << result->body;
    }
    // An unknown status in the query string is an error too. It does not produce an empty listing.
    EXPECT_EQ(board.http().Get("/api/tasks?status=nope")->status, 422);
}

TEST(Tasks, FiltersCombine) {
    TestServer server;
    Board board(server);
    std::string todo = board.column("Todo");
    std::string done = board.column("Done");
    // "report" occurs in different cases, twice in a title and once in a description, so the
    // counts below need a search that covers both fields and ignores case.
    board.task(todo, "Write REPORT", {{"priority", "high"}});
    board.task(todo, "call bob", {{"description", "about the report"}, {"priority", "low"}});
    board.task(done, "Report sent", {{"status", "completed"}, {"priority", "high"}});
    board.task(todo, "100% done_", {{"priority", "low"}});
    auto count = [&](const std::string& query) {
        return json_of(board.http().Get("/api/tasks?" + query)).at("total");
    };
    EXPECT_EQ(count("search=report"), 3);
    // "call bob" matches the word but has low priority, so 2 of the 3 matches remain. Every filter
    // given must hold at once.
    EXPECT_EQ(count("search=report&priority=high"), 2);
    EXPECT_EQ(count("search=report&status=completed"), 1);
    EXPECT_EQ(count("column_id=" + todo + "&priority=low"), 2);
    EXPECT_EQ(count("search=%25"), 1);  // a literal percent sign, not a wildcard
    // The underscore is literal as well. As a single-character SQL wildcard it would match all
    // four tasks, for instance "e " in "Write REPORT", instead of just "100% done_".
    EXPECT_EQ(count("search=e_"), 1);
}

TEST(Tasks, SearchIgnoresCaseInEveryScript) {
    TestServer server;
    Board board(server);
    std::string todo = board.column("Todo");
    board.task(todo, "Überweisung prüfen");
    board.task(todo, "plain", {{"description", "Встреча с ПАРТНЁРОМ"}});
    // The searches are percent-encoded UTF-8 and differ in case from the stored text in both
    // directions: lower-case ü finds Ü, and upper-case Ü finds ü. Folding ASCII letters alone
    // would miss these. The Cyrillic case matches part of a word in a description.
    const std::pair<const char*, int> cases[] = {
        {"%C3%BCberweisung", 1},          // überweisung
        {"PR%C3%9CFEN", 1},               // PRÜFEN
        {"%D0%BF%D0%B0%D1%80%D1%82", 1},  // парт
        {"uberweisung", 0},               // accents still count
    };
    for (const auto& [search, found] : cases)
        EXPECT_EQ(json_of(board.http().Get(std::string("/api/tasks?search=") + search)).at("total"), found)
            << search;
}

TEST(Columns, UpdateRenamesAndReorders) {
    TestServer server;
    Board board(server);
    std::string a = board.column("A");
    board.column("B");
    board.column("C");
    // One request renames and moves. A goes from 0 to 2, so B and C each move up one place, to 0
    // and 1.
    auto updated =
        json_of(put_json(board.http(), "/api/tasks/columns/" + a, {{"name", "Z"}, {"position", 2}}));
    EXPECT_EQ(updated.at("name"), "Z");
    Titles names;
    for (const auto& column : json_of(board.http().Get("/api/tasks/columns"))) {
        EXPECT_EQ(column.at("position"), static_cast<int>(names.size()));
        names.push_back(column.at("name"));
    }
    EXPECT_EQ(names, (Titles{"B", "C", "Z"}));
}

TEST(Columns, DeletingAColumnWithTasksIsAConflict) {
    TestServer server;
    Board board(server);
    std::string col = board.column("Busy");
    std::string id = board.task(col, "t");
    auto refused = board.http().Delete("/api/tasks/columns/" + col);
    EXPECT_EQ(refused->status, 409);
    EXPECT_FALSE(json_of(refused).at("detail").get<std::string>().empty());
    // Removing the single task lifts the conflict, so the same delete request now succeeds. The
    // refused attempt must have left both the column and the task in place for this to work.
    board.http().Delete("/api/tasks/" + id);
    EXPECT_EQ(board.http().Delete("/api/tasks/columns/" + col)->status, 204);
    // The raw body is compared to make sure that a user without columns gets an empty array and
    // not null or an object.
    EXPECT_EQ(board.http().Get("/api/tasks/columns")->body, "[]");
}

TEST(Tasks, AnotherUsersRecordsAnswerAsIfMissing) {
    TestServer server;
    Board owner(server);
    Board intruder(server);
    std::string col = owner.column("Mine");
    std::string task = owner.task(col, "secret");
    std::string own_col = intruder.column("Theirs");
    auto& h = intruder.http();
    // The list is built inside a lambda called at once, because httplib::Result can be moved but
    // not copied and so cannot go through an initializer list. It also lets `attempts` be const.
    const std::vector<std::pair<std::string, httplib::Result>> attempts = [&] {
        std::vector<std::pair<std::string, httplib::Result>> r;
        r.emplace_back("get task", h.Get("/api/tasks/" + task));
        r.emplace_back("put task", put_json(h, "/api/tasks/" + task, {{"title", "x"}}));
        // The target column belongs to the caller, so the 404 has to come from the task.
        r.emplace_back("move task", patch_json(h, "/api/tasks/" + task + "/move",
                                               {{"column_id", own_col}, {"position", 0}}));
        r.emplace_back("delete task", h.Delete("/api/tasks/" + task));
        r.emplace_back("create in column", post_json(h, "/api/tasks", {{"title", "x"}, {"column_id", col}}));
        // Filtering by someone else's column is a 404, not an empty listing. An empty answer would
        // look different from that for an unknown id.
        r.emplace_back("filter by column", h.Get("/api/tasks?column_id=" + col));
        r.emplace_back("put column", put_json(h, "/api/tasks/columns/" + col, {{"name", "x"}}));
        r.emplace_back("delete column", h.Delete("/api/tasks/columns/" + col));
        return r;
    }();
    for (const auto& [what, result] : attempts) {
        // Reading the status of a request that got no answer would dereference null, so the test
        // stops first.
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 404) << what;
    }
    // Moving one's own task into someone else's column fails the same way.
    std::string own_task = intruder.task(own_col, "mine");
    EXPECT_EQ(
        patch_json(h, "/api/tasks/" + own_task + "/move", {{"column_id", col}, {"position", 0}})->status,
        404);
    // The refused calls must also have had no effect: the title is not "x", the task is neither
    // deleted nor moved, and nothing was added to the column.
    EXPECT_EQ(owner.titles(col), (Titles{"secret"}));
    // Just "mine" is counted, so the refused create left no task on the caller's side either.
    EXPECT_EQ(json_of(h.Get("/api/tasks")).at("total"), 1);
}

TEST(Tasks, SummaryCountsWhatTheListingHoldsAndOnlyTheOwnersTasks) {
    TestServer server;
    Board owner(server);
    Board stranger(server);
    std::string todo = owner.column("To Do");
    std::string done = owner.column("Done");
    owner.column("Empty");
    // Column, status and priority, in that order. The counts are uneven, with four tasks in one
    // column and three in the other, so swapped groups would show up.
    const std::vector<std::tuple<std::string, std::string, std::string>> fixture = {
        {todo, "pending", "low"},      {todo, "in_progress", "urgent"}, {todo, "pending", "high"},
        {done, "completed", "medium"}, {done, "completed", "high"},     {todo, "in_progress", "medium"},
        {done, "completed", "low"},
    };
    for (std::size_t i = 0; i < fixture.size(); ++i) {
        const auto& [column, status, priority] = fixture[i];
        owner.task(column, "T" + std::to_string(i), {{"status", status}, {"priority", priority}});
    }
    std::string theirs = stranger.column("Theirs");
    // These would raise the owner's total from 7 to 10 and the high count from 2 to 5 if the
    // summary mixed users.
    for (const char* status : {"completed", "pending", "in_progress"})
        stranger.task(theirs, "other", {{"status", status}, {"priority", "high"}});

    auto listing = json_of(owner.http().Get("/api/tasks")).at("tasks");
    // The expected counts are tallied from the listing itself, so the two endpoints are held to
    // agree with each other.
    json by_status = json::object(), by_priority = json::object(), by_column = json::object();
    for (const auto& task : listing) {
        by_status[task.at("status").get<std::string>()] =
            by_status.value(task.at("status").get<std::string>(), 0) + 1;
        by_priority[task.at("priority").get<std::string>()] =
            by_priority.value(task.at("priority").get<std::string>(), 0) + 1;
        by_column[task.at("column_id").get<std::string>()] =
            by_column.value(task.at("column_id").get<std::string>(), 0) + 1;
    }
    auto columns = json_of(owner.http().Get("/api/tasks/columns"));

    auto summary = json_of(owner.http().Get("/api/tasks/summary"));
    EXPECT_EQ(summary.at("total"), listing.size());
    EXPECT_EQ(summary.at("by_status"), by_status);
    EXPECT_EQ(summary.at("by_priority"), by_priority);
    ASSERT_EQ(summary.at("columns").size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = summary.at("columns")[i];
        EXPECT_EQ(column.at("id"), columns[i].at("id"));
        EXPECT_EQ(column.at("name"), columns[i].at("name"));
        // A column without tasks has no entry in the tally, so the default of 0 applies. The
        // summary must still list "Empty", with that count.
        EXPECT_EQ(column.at("count"), by_column.value(columns[i].at("id").get<std::string>(), 0));
    }
    // Seven tasks exist and five are given. They are the head of the listing in board order, here
    // T0, T1, T2, T5 and T3, and not the five created last.
    ASSERT_EQ(summary.at("recent").size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(summary.at("recent")[i], listing[i]);

    auto theirs_summary = json_of(stranger.http().Get("/api/tasks/summary"));
    EXPECT_EQ(theirs_summary.at("total"), 3);
    // The exact comparison also shows that priorities no task has are left out instead of being
    // reported as 0.
    EXPECT_EQ(theirs_summary.at("by_priority"), (json{{"high", 3}}));
}
