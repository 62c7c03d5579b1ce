// The whole workspace out as one archive, and records in from an archive or a CSV file.
#include "routes/routes.hpp"
#include "transfer/export_archive.hpp"
#include "transfer/export_download.hpp"
#include "transfer/import_limits.hpp"
#include "transfer/importer.hpp"

namespace wexly {

void register_transfer_routes(Router& router, Services& services) {
    router.get("/api/export", [&services](RequestContext& ctx) {
        auto stream = export_download(services.db, ctx.user_id());
        ctx.response.status = 200;
        ctx.response.set_header("Content-Type", "application/zip");
        ctx.response.set_header("Content-Disposition", "attachment; filename=\"" + export_file_name() + "\"");
        // Everything the user has, in one answer: no cache anywhere may keep it.
        ctx.response.set_header("Cache-Control", "no-store");
        // A page on another allowed origin may read the file's name too.
        ctx.response.set_header("Access-Control-Expose-Headers", "Content-Disposition");
        ctx.response.stream = std::move(stream);
    });

    router.upload(
        "/api/import",
        [&services](RequestContext& ctx) {
            auto lease = services.db.acquire();
            auto summary =
                import_file(*lease, ctx.user_id(), ctx.request.header("Content-Type"), ctx.request.body);
            ctx.reply_json(200, summary.to_json());
        },
        kMaxImportBytes);
}

}  // namespace wexly
