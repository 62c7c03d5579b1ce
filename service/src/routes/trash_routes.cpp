// The trash: what was deleted, bringing it back, and removing it for good. Deleting itself stays
// with each kind's own DELETE route.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/trash_repository.hpp"
#include "store/trash_restore.hpp"

namespace wexly {
namespace {

// Lists, restores and discards deleted records of several kinds through one set of routes. An
// item's path holds two segments, the kind and then the record's id, and the kind is resolved
// before a connection is leased. Restoring or discarding something that is not there gives the
// same not-found error.
const std::string kItemPath = std::string("/api/trash/") + kIdSegment + "/" + kIdSegment;

TrashKind kind_in(RequestContext& ctx) {
    auto kind = trash_kind_named(ctx.param(0));
    // The kind comes from the URL, so an unknown name is answered with 400, unlike an unknown id.
    if (!kind) throw ApiError(400, "Unknown kind: " + ctx.param(0));
    return *kind;
}

ApiError not_in_trash() { return not_found("Not found in the trash"); }

}  // namespace

void register_trash_routes(Router& router, Services& services) {
    router.get("/api/trash", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        // Starts as an explicit array so that an empty trash is sent as [] and not as null.
        auto list = nlohmann::json::array();
        for (auto& item : TrashRepository(*lease, ctx.user_id()).list())
            list.push_back(to_json(item, services.config.trash_days));
        ctx.reply_json(200, list);
    });

    router.post(kItemPath + "/restore", [&services](RequestContext& ctx) {
        const auto kind = kind_in(ctx);
        auto lease = services.db.acquire();
        auto restored = restore_from_trash(*lease, ctx.user_id(), kind, ctx.param(1));
        if (!restored) throw not_in_trash();
        ctx.reply_record(200, *restored);
    });

    router.del(kItemPath, [&services](RequestContext& ctx) {
        const auto kind = kind_in(ctx);
        auto lease = services.db.acquire();
        if (!TrashRepository(*lease, ctx.user_id()).discard(kind, ctx.param(1))) throw not_in_trash();
        ctx.reply_no_content();
    });

    router.del("/api/trash", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        // Here empty() is an action, not a test. Unlike the single-item delete, this route has no
        // not-found branch.
        TrashRepository(*lease, ctx.user_id()).empty();
        ctx.reply_no_content();
    });
}

}  // namespace wexly
