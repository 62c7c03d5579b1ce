// The trash: a delete moves a record out of sight, a restore brings it back as it was, and only
// its owner can do either; items go for good on request or once they are past the kept days.
#include <gtest/gtest.h>

#include "two_users_test.hpp"
#include "upkeep/record_expiry.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

// The server and both accounts are shared by the whole suite, so what one test leaves in the trash
// is still there for the next. Tests therefore look for their own ids or compare with an earlier
// count, unless they have just emptied the trash.
class Trash : public TwoUsersTest {
protected:
    std::unique_ptr<httplib::Client> as_owner() { return server->client(owner.token); }

    static std::string id_of(const json& record) { return record.at("id").get<std::string>(); }

    // A listing, or the task listing's {"tasks": [...], "total": n}.
    static std::vector<std::string> ids_in(const json& listing) {
        std::vector<std::string> ids;
        // The task listing is an object around its array, while the other listings are the array
        // itself.
        for (const auto& item : listing.is_object() ? listing.at("tasks") : listing)
            ids.push_back(id_of(item));
        return ids;
    }

    json trash() { return json_of(as_owner()->Get("/api/trash")); }

    // Fetches the trash anew on each call, so the answer reflects the state after the latest
    // request. Kind and id must both match.
    bool in_trash(const std::string& kind, const std::string& id) {
        for (const auto& item : trash())
            if (item["kind"] == kind && item["id"] == id) return true;
        return false;
    }

    // Answers the restored record, so that callers can check its revision, place or links. The
    // empty body is still declared as JSON, the type the API asks for.
    json restore(const std::string& kind, const std::string& id) {
        auto result = as_owner()->Post("/api/trash/" + kind + "/" + id + "/restore", "", "application/json");
        EXPECT_EQ(result->status, 200) << result->body;
        return json_of(result);
    }

    // Serves both for moving a record to the trash and for deleting from the trash for good, since
    // both answer 204. A failed ASSERT leaves only this helper, and the calling test goes on.
    void remove(const std::string& path) {
        auto result = as_owner()->Delete(path);
        ASSERT_EQ(result->status, 204) << path << " " << result->body;
    }
};

struct TrashedKind {
    const char* kind;
    const char* collection;  // where records of the kind are created and listed
    // The body that creates the record, posted as it is.
    json fields;
    // The field of the created record that the trash shows as the item's title.
    const char* title_field;
    bool readable_alone;  // has a GET of one record; columns and collections are only listed
};

TEST_F(Trash, EveryKindLeavesItsListingAndComesBackAsItWas) {
    auto c = as_owner();
    // Created ahead of the table because the task's row needs its id.
    auto column = create(*c, "/api/tasks/columns", {{"name", "Holding"}});
    const TrashedKind kinds[] = {
        {"task",
         "/api/tasks",
         {{"title", "Call Ana"},
          {"description", "about the lease"},
          {"priority", "high"},
          {"column_id", column["id"]}},
         "title",
         true},
        {"note",
         "/api/notes",
         {{"title", "Plan"}, {"content", "# Plan\nfirst steps"}, {"is_pinned", true}},
         "title",
         true},
        {"document",
         "/api/knowledge/documents",
         {{"title", "Guide"}, {"content", "how we work"}, {"type", "markdown"}, {"tags", {"team", "howto"}}},
         "title",
         true},
        {"column", "/api/tasks/columns", {{"name", "Later"}}, "name", false},
        {"collection", "/api/notes/collections", {{"name", "Work"}, {"icon", "work"}}, "name", false},
        {"conversation",
         "/api/chat/conversations",
         {{"role", "user"}, {"content", "hello there"}},
         "title",
         true},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        auto created = create(*c, kind.collection, kind.fields);
        const auto path = std::string(kind.collection) + "/" + id_of(created);
        // Reads the record as a client would see it now: by its own path where there is one,
        // otherwise by searching the listing. A record missing from the listing gives null.
        auto shown = [&] {
            if (kind.readable_alone) return json_of(c->Get(path));
            for (const auto& record : json_of(c->Get(kind.collection)))
                if (record["id"] == created["id"]) return record;
            return json();
        };
        // Read back rather than taken from the creation's answer, so that `before` and `after`
        // come from the same request and can be compared whole.
        auto before = shown();
        remove(path);

        if (kind.readable_alone) {
            EXPECT_EQ(c->Get(path)->status, 404);
        }
        auto listed = ids_in(json_of(c->Get(kind.collection)));
        EXPECT_EQ(std::count(listed.begin(), listed.end(), id_of(created)), 0);
        auto items = trash();
        ASSERT_FALSE(items.empty());
        // Each round leaves its record in the trash, so from the second round on there are older
        // items too and the newest must come first.
        EXPECT_EQ(items[0]["kind"], kind.kind) << "newest first";
        EXPECT_EQ(items[0]["id"], created["id"]);
        // Taken from the creation's answer and not from `fields`, because a conversation is
        // created from a message and sends no title.
        EXPECT_EQ(items[0]["title"], created[kind.title_field]);
        // The timestamps are ISO 8601 text of fixed width, so comparing them as strings compares
        // them as times.
        EXPECT_LT(items[0]["deleted_at"].get<std::string>(), items[0]["purge_at"].get<std::string>());

        auto restored = restore(kind.kind, id_of(created));
        // Deleting takes one revision and restoring the next: a record at revision 1 is deleted as
        // 2 and comes back as 3. A client that has seen the deletion can thus tell that the
        // restored record is newer.
        EXPECT_EQ(restored.at("revision"), before.at("revision").get<int>() + 2)
            << "past the revision its deletion was announced with";
        auto after = shown();
        // A document counts its readings, this test's among them.
        for (auto* record : {&before, &after}) {
            // The revision was checked above and differs by design. Erasing a key that is absent
            // does nothing, so kinds without `views` pass through here as well.
            record->erase("revision");
            record->erase("views");
        }
        EXPECT_EQ(after, before) << "every other field as it was";
        EXPECT_FALSE(in_trash(kind.kind, id_of(created)));
        remove(path);  // leaves the trash with one item per kind for the next test
    }
}

TEST_F(Trash, SearchAndCountsDoNotSeeTrashedRecords) {
    auto c = as_owner();
    // Both records contain the word searched for below, so an empty result can only come from
    // their being in the trash.
    auto note = create(*c, "/api/notes", {{"title", "Quokka sightings"}, {"content", "on the island"}});
    auto column = create(*c, "/api/tasks/columns", {{"name", "Counted"}});
    auto task = create(*c, "/api/tasks", {{"title", "Count quokkas"}, {"column_id", column["id"]}});
    // Other tests may have left tasks on the shared server, so the total is compared with this
    // earlier one. Only one task is deleted after it, hence the difference of 1; the note does not
    // count.
    auto summary_before = json_of(c->Get("/api/tasks/summary"));
    remove("/api/notes/" + id_of(note));
    remove("/api/tasks/" + id_of(task));
    EXPECT_TRUE(json_of(c->Get("/api/notes?search=quokka")).empty());
    EXPECT_EQ(json_of(c->Get("/api/tasks?search=quokkas"))["total"], 0);
    EXPECT_EQ(json_of(c->Get("/api/tasks/summary"))["total"], summary_before["total"].get<int>() - 1);
}

TEST_F(Trash, ThingsComeBackWhereTheyBelong) {
    auto c = as_owner();
    // A collection comes back with its notes in it.
    auto collection = create(*c, "/api/notes/collections", {{"name", "Trips"}});
    auto lisbon = create(*c, "/api/notes", {{"title", "Lisbon"}, {"collection_id", collection["id"]}});
    auto porto = create(*c, "/api/notes", {{"title", "Porto"}, {"collection_id", collection["id"]}});
    remove("/api/notes/collections/" + id_of(collection));
    // Deleting a collection leaves its notes in place and only clears their link, which the
    // restore below has to set again.
    EXPECT_TRUE(json_of(c->Get("/api/notes/" + id_of(lisbon)))["collection_id"].is_null());
    restore("collection", id_of(collection));
    auto in_collection = ids_in(json_of(c->Get("/api/notes?collection_id=" + id_of(collection))));
    // Both lists are sorted because the order of the listing does not matter here.
    std::sort(in_collection.begin(), in_collection.end());
    auto expected = std::vector<std::string>{id_of(lisbon), id_of(porto)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(in_collection, expected);

    // A note whose collection is gone meanwhile stands on its own.
    remove("/api/notes/" + id_of(porto));
    // The note goes first and its collection second, so at the restore the collection it remembers
    // is itself in the trash.
    remove("/api/notes/collections/" + id_of(collection));
    EXPECT_TRUE(restore("note", id_of(porto))["collection_id"].is_null());

    // A task takes its old place; with its column gone, it goes to the first column.
    auto first = json_of(post_json(*c, "/api/tasks/columns/defaults", json::object()))[0];
    auto side = create(*c, "/api/tasks/columns", {{"name", "Side"}});
    std::vector<std::string> tasks;
    for (const char* title : {"A", "B", "C"})
        tasks.push_back(id_of(create(*c, "/api/tasks", {{"title", title}, {"column_id", side["id"]}})));
    // The middle task is the telling one: position 1 lies between A and C, so neither putting it
    // in front nor appending it would pass.
    remove("/api/tasks/" + tasks[1]);
    auto b = restore("task", tasks[1]);
    EXPECT_EQ(b["column_id"], side["id"]);
    EXPECT_EQ(b["position"], 1);
    // All three tasks are in the trash before their column follows, so restoring A finds its old
    // column gone.
    for (const auto& id : tasks) remove("/api/tasks/" + id);
    remove("/api/tasks/columns/" + id_of(side));
    auto moved = restore("task", tasks[0]);
    EXPECT_EQ(moved["column_id"], first["id"]);
    EXPECT_EQ(restore("column", id_of(side))["position"], side["position"]);
}

TEST_F(Trash, OnlyTheOwnerReachesTheTrash) {
    auto c = as_owner();
    auto note = create(*c, "/api/notes", {{"title", "Private"}});
    remove("/api/notes/" + id_of(note));
    auto theirs = server->client(stranger.token);
    // Holds because no test in this suite deletes anything as the stranger.
    EXPECT_TRUE(json_of(theirs->Get("/api/trash")).empty());
    const auto item = "/api/trash/note/" + id_of(note);
    // Answers 404, just as for an item that does not exist, so a stranger cannot learn that the id
    // is real.
    EXPECT_EQ(theirs->Post(item + "/restore", "", "application/json")->status, 404);
    EXPECT_EQ(json_of(theirs->Delete(item))["detail"], "Not found in the trash");
    // Emptying works on the caller's own trash, so it succeeds for the stranger even with nothing
    // in it.
    EXPECT_EQ(theirs->Delete("/api/trash")->status, 204);
    EXPECT_TRUE(in_trash("note", id_of(note))) << "a stranger's emptying leaves it";

    // A kind the server does not know is a bad request (400), unlike a known kind with no such
    // item (404).
    auto unknown = c->Post("/api/trash/widget/" + id_of(note) + "/restore", "", "application/json");
    EXPECT_EQ(unknown->status, 400);
    EXPECT_EQ(json_of(unknown)["detail"], "Unknown kind: widget");
    EXPECT_EQ(server->client()->Get("/api/trash")->status, 401);
}

TEST_F(Trash, DeletedForGoodCannotComeBack) {
    auto c = as_owner();
    auto kept = create(*c, "/api/notes", {{"title", "Kept"}});
    auto gone = create(*c, "/api/notes", {{"title", "Gone"}});
    remove("/api/notes/" + id_of(kept));
    remove("/api/notes/" + id_of(gone));
    // The same DELETE helper, now on the trash path, removes one item for good. The other note is
    // there to show that its neighbour stays.
    remove("/api/trash/note/" + id_of(gone));
    EXPECT_FALSE(in_trash("note", id_of(gone)));
    EXPECT_EQ(c->Post("/api/trash/note/" + id_of(gone) + "/restore", "", "application/json")->status, 404);
    EXPECT_TRUE(in_trash("note", id_of(kept)));
    // Empties the whole trash, leftovers of earlier tests included, which is why the check below
    // may expect nothing at all.
    remove("/api/trash");
    EXPECT_TRUE(trash().empty());
}

TEST_F(Trash, ItemsPastTheKeptDaysArePurged) {
    auto c = as_owner();
    auto old_note = create(*c, "/api/notes", {{"title", "Old"}, {"content", "first"}});
    // Overwriting the text "first" with nothing makes the server keep one earlier version, which
    // the purge must later remove along with the note.
    c->Put("/api/notes/" + id_of(old_note), json{{"content", ""}}.dump(), "application/json");
    auto recent = create(*c, "/api/notes", {{"title", "Recent"}});
    remove("/api/notes/" + id_of(old_note));
    remove("/api/notes/" + id_of(recent));
    auto versions_of_old = [&](wexly::Connection& db) {
        auto count = db.prepare("SELECT COUNT(*) FROM note_versions WHERE note_id = ?");
        count.bind_all(id_of(old_note));
        // COUNT(*) yields exactly one row even when nothing matches, so a single step is enough.
        count.step();
        return count.integer(0);
    };
    wexly::Database db(server->store(), 1);
    {
        // The lease ends with this block, before expire_records is given the same `db`, so the two
        // do not compete for a connection.
        auto lease = db.acquire();
        ASSERT_EQ(versions_of_old(*lease), 1) << "emptying the note kept its text";
        // Backdates only the old note, in the timestamp format used by the server, so that it is
        // far beyond the 30 days while the recent one is not.
        lease->prepare("UPDATE trash SET deleted_at = '2020-01-01T00:00:00.000Z' WHERE record_id = ?")
            .bind_all(id_of(old_note))
            .run();
    }
    wexly::expire_records(db, 30);
    EXPECT_EQ(versions_of_old(*db.acquire()), 0) << "its earlier versions go with it";
    EXPECT_FALSE(in_trash("note", id_of(old_note)));
    EXPECT_TRUE(in_trash("note", id_of(recent)));
}

}  // namespace
