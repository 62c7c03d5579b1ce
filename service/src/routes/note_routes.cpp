// Collections and notes. A collection named in a body or a listing must be one of the
// user's; an empty or null collection_id means the note stands on its own.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/collection_repository.hpp"
#include "store/note_repository.hpp"

namespace wexly {
namespace {

// Serves collections and the notes filed in them. Handlers validate the body first, then lease one
// connection, check a named collection on it and make the change through a repository bound to the
// signed-in user. The delicate part is collection_id, which on update has three meanings: leave
// alone, clear, or set. collection_choice encodes them in a nested optional that the later steps
// must not flatten.
const std::string kCollectionPath = std::string("/api/notes/collections/") + kIdSegment;
const std::string kNotePath = std::string("/api/notes/") + kIdSegment;

// The name is returned as sent: " Work " keeps its blanks. Used for creating and renaming, so both
// refuse the same names.
std::string collection_name(const JsonBody& body) {
    auto name = body.required_text("name", kName);
    if (name.find_first_not_of(" \t\r\n") == std::string::npos)
        throw invalid("Field 'name' must not be empty");
    return name;
}

// Present: a collection to set, or an empty inner value to clear it (null or "").
std::optional<std::optional<std::string>> collection_choice(const JsonBody& body) {
    // The outer optional says whether the field was sent. contains is asked first because
    // optional_string alone gives no way here to tell null from a missing field.
    if (!body.contains("collection_id")) return std::nullopt;
    auto id = body.optional_string("collection_id");
    // The explicit inner type matters: std::nullopt here would empty the outer optional, and a
    // request to clear the collection would read as "not sent".
    if (!id || id->empty()) return std::optional<std::string>();
    // The whole optional becomes the inner value, so "c1" gives an outer optional holding an inner
    // one that holds "c1".
    return id;
}

// Without an id there is nothing to check, so a note on its own or an unfiltered listing passes
// without a query.
void require_collection(Connection& connection, const std::string& user_id,
                        const std::optional<std::string>& id) {
    if (id && !CollectionRepository(connection, user_id).find(*id)) throw not_found("Collection not found");
}

}  // namespace

void register_note_routes(Router& router, Services& services) {
    router.listing("/api/notes/collections", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& c : CollectionRepository(*lease, ctx.user_id()).list()) list.push_back(to_json(c));
        ctx.reply_json(200, list);
    });

    router.post("/api/notes/collections", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto name = collection_name(body);
        auto icon = body.optional_text("icon", kLabel);
        auto lease = services.db.acquire();
        ctx.reply_record(201, to_json(CollectionRepository(*lease, ctx.user_id()).create(name, icon)));
    });

    router.put(kCollectionPath, [&services](RequestContext& ctx) {
        auto body = ctx.body();
        CollectionChanges changes;
        // collection_name insists on the field, so without this test an update that changes just
        // the icon would be refused.
        if (body.has("name")) changes.name = collection_name(body);
        changes.icon = body.nullable_text("icon", kLabel);
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        auto updated = CollectionRepository(*lease, ctx.user_id()).update(ctx.param(0), changes, expected);
        if (!updated) throw not_found("Collection not found");
        ctx.reply_record(200, to_json(*updated));
    });

    router.del(kCollectionPath, [&services](RequestContext& ctx) {
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        if (!CollectionRepository(*lease, ctx.user_id()).remove(ctx.param(0), expected))
            throw not_found("Collection not found");
        ctx.reply_no_content();
    });

    router.listing("/api/notes", [&services](RequestContext& ctx) {
        NoteQuery query{ctx.query("collection_id"), ctx.query("search"), ctx.query_count("skip").value_or(0),
                        ctx.query_count("limit")};
        auto lease = services.db.acquire();
        // Makes a listing of an unknown collection a "not found" instead of a list that merely
        // looks empty.
        require_collection(*lease, ctx.user_id(), query.collection_id);
        auto list = nlohmann::json::array();
        for (auto& n : NoteRepository(*lease, ctx.user_id()).list(query)) list.push_back(to_json(n));
        ctx.reply_json(200, list);
    });

    router.post("/api/notes", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        // For a new note, "not sent" and "cleared" mean the same, so value_or(std::nullopt) folds
        // the two levels of collection_choice into one. Content defaults to empty text and
        // is_pinned to false.
        NewNote note{
            body.required_text("title", kNoteTitle), body.optional_text("content", kBody).value_or(""),
            collection_choice(body).value_or(std::nullopt), body.optional_bool("is_pinned").value_or(false)};
        auto lease = services.db.acquire();
        // Must come before create, so that a note is not filed under a collection the user does
        // not have.
        require_collection(*lease, ctx.user_id(), note.collection_id);
        ctx.reply_record(201, to_json(NoteRepository(*lease, ctx.user_id()).create(note)));
    });

    router.get(kNotePath, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto note = NoteRepository(*lease, ctx.user_id()).find(ctx.param(0));
        if (!note) throw not_found("Note not found");
        ctx.reply_record(200, to_json(*note));
    });

    router.put(kNotePath, [&services](RequestContext& ctx) {
        auto body = ctx.body();
        // Here both levels of the collection choice are kept, since an update has to tell a field
        // left out from one set to null.
        NoteChanges changes{body.optional_text("title", kNoteTitle), body.optional_text("content", kBody),
                            collection_choice(body), body.optional_bool("is_pinned")};
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        // The outer level is tested here, the inner one in require_collection. With
        // "collection_id": null the outer is set and the inner empty, so no lookup is made and the
        // update carries the clearing.
        if (changes.collection_id) require_collection(*lease, ctx.user_id(), *changes.collection_id);
        auto updated = NoteRepository(*lease, ctx.user_id()).update(ctx.param(0), changes, expected);
        if (!updated) throw not_found("Note not found");
        ctx.reply_record(200, to_json(*updated));
    });

    router.del(kNotePath, [&services](RequestContext& ctx) {
        // Read before the lease, so a request whose revision cannot be read is refused without
        // taking a connection.
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        if (!NoteRepository(*lease, ctx.user_id()).remove(ctx.param(0), expected))
            throw not_found("Note not found");
        ctx.reply_no_content();
    });
}

}  // namespace wexly
