// Connected outside tools: list, connect (one record per tool name), disconnect.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/integration_repository.hpp"

namespace wexly {

namespace {

nlohmann::json integration_json(const IntegrationRecord& record, const SecretBox& secrets) {
    return {{"id", record.id},
            {"integration_name", record.integration_name},
            {"is_connected", record.is_connected},
            {"api_key", secrets.open(record.sealed_api_key)},
            {"created_at", record.created_at},
            {"updated_at", record.updated_at}};
}

}  // namespace

void register_integration_routes(Router& router, Services& services) {
    router.get("/api/integrations", [&](RequestContext& c) {
        auto db = services.db.acquire();
        nlohmann::json items = nlohmann::json::array();
        for (const auto& record : IntegrationRepository(*db).list(c.user_id()))
            items.push_back(integration_json(record, services.secrets));
        c.reply_json(200, items);
    });
    router.post("/api/integrations", [&](RequestContext& c) {
        auto body = c.body();
        std::string name = body.required_text("integration_name", kName);
        std::string api_key = body.optional_string("api_key").value_or("");
        require_length("api_key", api_key, 0, 4096);
        bool is_connected = body.optional_bool("is_connected").value_or(true);
        std::string sealed = services.secrets.seal(api_key);
        auto db = services.db.acquire();
        bool created = false;
        auto record = IntegrationRepository(*db).upsert(c.user_id(), name, sealed, is_connected, created);
        c.reply_json(created ? 201 : 200, integration_json(record, services.secrets));
    });
    router.del(std::string("/api/integrations/") + kIdSegment, [&](RequestContext& c) {
        auto db = services.db.acquire();
        if (!IntegrationRepository(*db).remove(c.user_id(), c.param(0)))
            throw not_found("Integration not found");
        c.reply_no_content();
    });
}

}  // namespace wexly
