// A note's earlier versions: listing them, reading one, and putting one back.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/note_history.hpp"
#include "store/note_repository.hpp"

namespace wexly {
namespace {

// Gives access to a note's earlier versions and puts one back as the current text. In these paths
// parameter 0 is the note and parameter 1 the version. The two reading handlers check the note
// first; restoring leaves that to the repository.
const std::string kVersionsPath = std::string("/api/notes/") + kIdSegment + "/versions";
const std::string kVersionPath = kVersionsPath + "/" + kIdSegment;

// Lets the handlers tell an unknown note from one that has no versions yet, which an empty list
// could not show.
void require_note(Connection& connection, const std::string& user_id, const std::string& id) {
    if (!NoteRepository(connection, user_id).find(id)) throw not_found("Note not found");
}

}  // namespace

void register_note_history_routes(Router& router, Services& services) {
    router.get(kVersionsPath, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        require_note(*lease, ctx.user_id(), ctx.param(0));
        auto list = nlohmann::json::array();
        for (auto& version : NoteHistory(*lease, ctx.user_id()).list(ctx.param(0)))
            list.push_back(to_json(version));
        ctx.reply_json(200, list);
    });

    router.get(kVersionPath, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        require_note(*lease, ctx.user_id(), ctx.param(0));
        // Both ids are passed, so the version is looked up under the note in the path and not by
        // its own id alone.
        auto version = NoteHistory(*lease, ctx.user_id()).find(ctx.param(0), ctx.param(1));
        if (!version) throw not_found("Version not found");
        ctx.reply_json(200, to_json(*version));
    });

    router.post(kVersionPath + "/restore", [&services](RequestContext& ctx) {
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        // Goes through NoteRepository because restoring changes the note itself; the expected
        // revision goes with it, as with an ordinary update.
        auto restored =
            NoteRepository(*lease, ctx.user_id()).restore_version(ctx.param(0), ctx.param(1), expected);
        if (!restored) throw not_found("Note not found");
        ctx.reply_record(200, to_json(*restored));
    });
}

}  // namespace wexly
