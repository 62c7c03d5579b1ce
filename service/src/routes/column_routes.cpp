// Board columns: list, create, rename or reorder, and delete when empty.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/column_repository.hpp"

namespace wexly {

namespace {

nlohmann::json column_json(const ColumnRecord& column) {
    return {{"id", column.id},
            {"name", column.name},
            {"position", column.position},
            {"created_at", column.created_at},
            {"updated_at", column.updated_at}};
}

std::optional<std::string> checked_name(const JsonBody& body, bool required) {
    return required ? std::optional(body.required_text("name", kName)) : body.optional_text("name", kName);
}

}  // namespace

void register_column_routes(Router& router, Services& services) {
    router.get("/api/tasks/columns", [&](RequestContext& c) {
        auto db = services.db.acquire();
        nlohmann::json columns = nlohmann::json::array();
        for (const auto& column : ColumnRepository(*db).list(c.user_id()))
            columns.push_back(column_json(column));
        c.reply_json(200, columns);
    });
    router.post("/api/tasks/columns", [&](RequestContext& c) {
        auto body = c.body();
        auto name = checked_name(body, true);
        auto position = body.optional_int("position");
        auto db = services.db.acquire();
        c.reply_json(201, column_json(ColumnRepository(*db).create(c.user_id(), *name, position)));
    });
    router.put(std::string("/api/tasks/columns/") + kIdSegment, [&](RequestContext& c) {
        auto body = c.body();
        auto name = checked_name(body, false);
        auto position = body.optional_int("position");
        auto db = services.db.acquire();
        auto column = ColumnRepository(*db).update(c.user_id(), c.param(0), name, position);
        if (!column) throw not_found("Column not found");
        c.reply_json(200, column_json(*column));
    });
    router.del(std::string("/api/tasks/columns/") + kIdSegment, [&](RequestContext& c) {
        auto db = services.db.acquire();
        switch (ColumnRepository(*db).remove(c.user_id(), c.param(0))) {
            case ColumnRemoval::not_found:
                throw not_found("Column not found");
            case ColumnRemoval::not_empty:
                throw conflict("This column still holds tasks. Move or delete them first.");
            case ColumnRemoval::removed:
                c.reply_no_content();
                break;
        }
    });
}

}  // namespace wexly
