// A note's earlier versions: which saves keep one, reading and restoring them, and the limits.
#include <gtest/gtest.h>

#include "ids.hpp"
#include "store/note_version_rules.hpp"
#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Checks when a save puts a note's previous text aside as a version, first on the rule function
// alone and then through the HTTP API. The rule test passes in the clock and the time of the last
// kept version, so the pause can be tried without waiting. The HTTP tests make their saves within
// moments of each other, so there a version comes from how much text a save removes. They then
// list, read and restore those versions, as the owner and as a stranger.
TEST(NoteVersionRules, KeepsTheTextBeforeASaveThatTakesMostOfItOrAfterAPause) {
    // Read once and handed to every call, so the two ages stay exactly 1 and 11 minutes however
    // long the test runs.
    const auto now = wexly::now_millis();
    const auto just_now = wexly::iso_from_millis(now - 60 * 1000);
    const auto long_ago = wexly::iso_from_millis(now - 11 * 60 * 1000);
    // "apples and pears" has 16 characters: cutting it to "apples" removes 10, more than half, and
    // is kept, while "apples and" removes only 6 and is not. Length alone does not decide, as the
    // 20-character replacement shows.
    struct Case {
        const char* before;
        const char* after;
        // A reference to one of the two strings above, which must outlive the table.
        const std::string& last_kept_at;
        bool keep;
    } cases[] = {
        {"apples and pears", "apples and pears, plums", just_now, false},  // added to
        {"apples and pears", "apples", just_now, true},                    // most of it cut
        {"apples and pears", "apples and", just_now, false},               // less than half cut
        {"apples and pears", "Pears.", just_now, true},                    // replaced by an answer
        {"apples and pears", "0123456789abcdefghij", just_now, true},      // longer, yet none of it kept
        {"ça, là, où", "ça", just_now, true},                              // counted in characters
        {"", "a new note", just_now, false},                               // nothing to keep
        {"apples", "apples", long_ago, false},                             // no change
        {"apples and pears", "apples and pears, plums", long_ago, true},   // after a pause
    };
    for (const auto& c : cases)
        EXPECT_EQ(wexly::worth_keeping(c.before, c.after, c.last_kept_at, now), c.keep)
            << c.before << " -> " << c.after;
}

class NoteHistory : public TwoUsersTest {
protected:
    std::unique_ptr<httplib::Client> as_owner() { return server->client(owner.token); }

    // Sends only the given fields and no If-Match, so the save does not depend on the note's
    // current ETag. The status check is an EXPECT because ASSERT macros cannot be used in a
    // function that returns a value.
    json save(const std::string& note, const json& changes) {
        auto result = as_owner()->Put("/api/notes/" + note, changes.dump(), "application/json");
        EXPECT_EQ(result->status, 200) << result->body;
        return json_of(result);
    }

    json versions(const std::string& note) {
        return json_of(as_owner()->Get("/api/notes/" + note + "/versions"));
    }
};

TEST_F(NoteHistory, AReplacedTextCanBeBroughtBackAndTheRestoreUndone) {
    auto c = as_owner();
    auto note = create(*c, "/api/notes", {{"title", "Fruit"}, {"content", "apples and pears and plums"}});
    const auto id = note["id"].get<std::string>();
    save(id, {{"content", "apples and pears and plums, and figs"}});
    EXPECT_TRUE(versions(id).empty()) << "typing on keeps nothing";

    // Replaces 36 characters with 6, so the text from before this save becomes the first version.
    save(id, {{"content", "Pears."}});
    auto listed = versions(id);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["title"], "Fruit");
    // "apples and pears and plums" is 26 characters and ", and figs" adds 10. The listing gives
    // this length in place of the text, which has to be fetched version by version.
    EXPECT_EQ(listed[0]["content_length"], 36);
    EXPECT_FALSE(listed[0].contains("content"));
    const auto first_version = listed[0]["id"].get<std::string>();
    auto version = json_of(c->Get("/api/notes/" + id + "/versions/" + first_version));
    EXPECT_EQ(version["content"], "apples and pears and plums, and figs");

    auto restored =
        c->Post("/api/notes/" + id + "/versions/" + first_version + "/restore", "", "application/json");
    ASSERT_EQ(restored->status, 200) << restored->body;
    EXPECT_EQ(json_of(restored)["content"], "apples and pears and plums, and figs");
    // One step per write: the creation is 1, the two saves are 2 and 3, and the restore is 4.
    EXPECT_EQ(restored->get_header_value("ETag"), "\"4\"");
    listed = versions(id);
    ASSERT_EQ(listed.size(), 2u) << "the replaced text became a version first";
    EXPECT_EQ(
        json_of(c->Get("/api/notes/" + id + "/versions/" + listed[0]["id"].get<std::string>()))["content"],
        "Pears.");

    // A restore made against an older copy is refused like a save.
    auto stale = c->Post("/api/notes/" + id + "/versions/" + first_version + "/restore",
                         {{"If-Match", "\"2\""}}, "", "application/json");
    // The note stands at "4" by now, so a restore that names "2" fails its precondition.
    EXPECT_EQ(stale->status, 412);
}

TEST_F(NoteHistory, OnlyTheOwnerSeesVersionsOfLiveNotes) {
    auto c = as_owner();
    auto note = create(*c, "/api/notes", {{"title", "Diary"}, {"content", "a long private entry"}});
    const auto id = note["id"].get<std::string>();
    // Emptying the note removes its whole text, which guarantees the version that the next line
    // reads by index.
    save(id, {{"content", ""}});
    const auto version = versions(id)[0]["id"].get<std::string>();
    auto theirs = server->client(stranger.token);
    for (const auto& path : {"/api/notes/" + id + "/versions", "/api/notes/" + id + "/versions/" + version})
        EXPECT_EQ(json_of(theirs->Get(path))["detail"], "Note not found") << path;
    EXPECT_EQ(theirs->Post("/api/notes/" + id + "/versions/" + version + "/restore", "", "application/json")
                  ->status,
              404);
    // The owner is told that the version is missing, whereas the stranger above is told that the
    // note is, even with a real version id.
    EXPECT_EQ(json_of(c->Get("/api/notes/" + id + "/versions/nope"))["detail"], "Version not found");

    // In the trash the note keeps its versions, out of reach until it is back.
    ASSERT_EQ(c->Delete("/api/notes/" + id)->status, 204);
    EXPECT_EQ(c->Get("/api/notes/" + id + "/versions")->status, 404);
    ASSERT_EQ(c->Post("/api/trash/note/" + id + "/restore", "", "application/json")->status, 200);
    EXPECT_EQ(versions(id).size(), 1u);
}

TEST_F(NoteHistory, KeepsAtMostFiftyVersions) {
    auto c = as_owner();
    auto note = create(*c, "/api/notes", {{"title", "Churn"}, {"content", "x"}});
    const auto id = note["id"].get<std::string>();
    // Even steps write 18 characters and odd ones 5, so the text keeps being replaced and 55 saves
    // are enough to run past the limit of 50.
    for (int i = 0; i < 55; ++i) save(id, {{"content", std::string(i % 2 ? "short" : "a much longer text")}});
    auto listed = versions(id);
    EXPECT_EQ(listed.size(), 50u);
    // Compares the timestamps as strings; equality is allowed because quick saves can share one.
    EXPECT_GE(listed.front()["created_at"], listed.back()["created_at"]) << "newest first";
}

}  // namespace
