// Board columns: list, create, rename or reorder, and delete when empty.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/column_repository.hpp"

namespace wexly {
namespace {

// Serves the columns of a user's board, one leased connection and one repository bound to the
// signed-in user per request. Bodies and expected revisions are read before the lease, so a
// malformed request takes no connection. The repository reports outcomes as values, and the
// handlers turn them into replies. Renaming and deleting share this path.
const std::string kColumnPath = std::string("/api/tasks/columns/") + kIdSegment;

}  // namespace

void register_column_routes(Router& router, Services& services) {
    router.listing("/api/tasks/columns", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& c : ColumnRepository(*lease, ctx.user_id()).list()) list.push_back(to_json(c));
        ctx.reply_json(200, list);
    });

    router.post("/api/tasks/columns", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto name = body.required_text("name", kName);
        // A missing position is passed on as empty, which leaves the choice of place to the
        // repository.
        auto position = body.optional_int("position");
        auto lease = services.db.acquire();
        ctx.reply_record(201, to_json(ColumnRepository(*lease, ctx.user_id()).create(name, position)));
    });

    // The board's first columns, made once however many windows of a new account ask at once.
    router.post("/api/tasks/columns/defaults", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& c : ColumnRepository(*lease, ctx.user_id()).create_defaults()) list.push_back(to_json(c));
        // Answers 200 and not 201, because the columns may have been made by an earlier call.
        ctx.reply_json(200, list);
    });

    router.put(kColumnPath, [&services](RequestContext& ctx) {
        auto body = ctx.body();
        // Name and position are both optional, so a column can be renamed without being moved, and
        // moved without repeating its name.
        auto name = body.optional_text("name", kName);
        auto position = body.optional_int("position");
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        auto updated = ColumnRepository(*lease, ctx.user_id()).update(ctx.param(0), name, position, expected);
        if (!updated) throw not_found("Column not found");
        ctx.reply_record(200, to_json(*updated));
    });

    router.del(kColumnPath, [&services](RequestContext& ctx) {
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        // The check for remaining tasks is part of remove and its result comes back as one of
        // three outcomes. There is no default branch: a new ColumnRemoval value needs its own
        // case, or the handler would end without a reply.
        switch (ColumnRepository(*lease, ctx.user_id()).remove(ctx.param(0), expected)) {
            case ColumnRemoval::not_found:
                throw not_found("Column not found");
            case ColumnRemoval::not_empty:
                throw conflict("This column still holds tasks. Move or delete them first.");
            case ColumnRemoval::removed:
                ctx.reply_no_content();
                break;
        }
    });
}

}  // namespace wexly
