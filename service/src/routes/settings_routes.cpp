// The user's preferences: read (defaults on first use) and validated update.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/settings_repository.hpp"

namespace wexly {

namespace {

nlohmann::json settings_json(const SettingsRecord& s) {
    return {
        {"notifications", s.notifications}, {"auto_save", s.auto_save}, {"theme", s.theme},
        {"language", s.language},           {"ai_model", s.ai_model},   {"ai_temperature", s.ai_temperature}};
}

// Applies the fields present in the body; absent fields keep their stored values.
void apply(const JsonBody& body, SettingsRecord& s) {
    if (auto v = body.optional_bool("notifications")) s.notifications = *v;
    if (auto v = body.optional_bool("auto_save")) s.auto_save = *v;
    if (auto v = body.optional_text("theme", kName)) s.theme = *v;
    if (auto v = body.optional_string("language")) {
        require_one_of("language", *v, {"en", "id", "es"});
        s.language = *v;
    }
    if (auto v = body.optional_text("ai_model", kName)) s.ai_model = *v;
    if (auto v = body.optional_number("ai_temperature")) {
        if (*v < 0 || *v > 1) throw invalid("Field 'ai_temperature' must be a number from 0 to 1");
        s.ai_temperature = *v;
    }
}

}  // namespace

void register_settings_routes(Router& router, Services& services) {
    router.get("/api/settings", [&](RequestContext& c) {
        auto db = services.db.acquire();
        c.reply_json(200, settings_json(SettingsRepository(*db).get(c.user_id())));
    });
    router.put("/api/settings", [&](RequestContext& c) {
        auto body = c.body();
        auto db = services.db.acquire();
        Transaction transaction(*db);
        SettingsRepository settings(*db);
        auto record = settings.get(c.user_id());
        apply(body, record);
        settings.save(c.user_id(), record);
        transaction.commit();
        c.reply_json(200, settings_json(record));
    });
}

}  // namespace wexly
