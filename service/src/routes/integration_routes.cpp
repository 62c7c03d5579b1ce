// Connected outside tools: list, connect (one record per tool name), disconnect.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/integration_repository.hpp"

namespace wexly {

// Keeps the API keys of connected tools, sealed on the way into the database and opened again for
// the listing. The name identifies a tool, so connecting one twice updates its record.
void register_integration_routes(Router& router, Services& services) {
    router.get("/api/integrations", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& i : IntegrationRepository(*lease, ctx.user_id()).list())
            list.push_back(to_json(i, services.secrets.open(i.sealed_api_key)));
        ctx.reply_json(200, list);
    });

    router.post("/api/integrations", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto name = body.required_text("integration_name", kName);
        auto api_key = body.optional_string("api_key").value_or("");
        // Checked before sealing, so the limit applies to the key as sent and not to its sealed
        // form.
        require_length("api_key", api_key, 0, 4096);
        auto is_connected = body.optional_bool("is_connected").value_or(true);
        auto sealed = services.secrets.seal(api_key);
        auto lease = services.db.acquire();
        // Filled in by upsert, and decides the status below: 201 for a tool connected for the
        // first time, 200 for one whose record was replaced.
        bool created = false;
        auto integration =
            IntegrationRepository(*lease, ctx.user_id()).upsert(name, sealed, is_connected, created);
        ctx.reply_json(created ? 201 : 200, to_json(integration, api_key));
    });

    router.del(std::string("/api/integrations/") + kIdSegment, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        if (!IntegrationRepository(*lease, ctx.user_id()).remove(ctx.param(0)))
            throw not_found("Integration not found");
        ctx.reply_no_content();
    });
}

}  // namespace wexly
