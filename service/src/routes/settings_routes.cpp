// The user's preferences: read (defaults on first use) and validated update.
#include "errors.hpp"
#include "routes/routes.hpp"
#include "store/settings_repository.hpp"

namespace wexly {
namespace {

// Applies the fields present in the body; absent fields keep their stored values.
void apply(const JsonBody& body, SettingsRecord& s) {
    if (auto v = body.optional_bool("notifications")) s.notifications = *v;
    if (auto v = body.optional_bool("auto_save")) s.auto_save = *v;
    if (auto v = body.optional_text("theme", kName)) s.theme = *v;
    if (auto v = body.optional_string("language")) {
        // Checked before the assignment, so a language outside the list throws while the stored
        // one is still in place. The theme above has no such list and is held only to the kName
        // limits.
        require_one_of("language", *v, {"en", "id", "es"});
        s.language = *v;
    }
    if (auto v = body.optional_text("ai_model", kName)) s.ai_model = *v;
    if (auto v = body.optional_number("ai_temperature")) {
        // Both ends are allowed: 0 and 1 pass, 1.2 is refused.
        if (*v < 0 || *v > 1) throw invalid("Field 'ai_temperature' must be a number from 0 to 1");
        s.ai_temperature = *v;
    }
}

}  // namespace

void register_settings_routes(Router& router, Services& services) {
    router.listing("/api/settings", [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        ctx.reply_json(200, to_json(SettingsRepository(*lease, ctx.user_id()).get()));
    });

    router.put("/api/settings", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        // Opened before the read, so that the revision check and the save belong to one
        // transaction. A throw on the way skips commit().
        Transaction transaction(*lease, ctx.user_id());
        SettingsRepository repo(*lease, ctx.user_id());
        auto settings = repo.get();
        // Has to come before apply(): the error carries the settings as stored, and after apply()
        // it would hand the caller's own values back as the current ones.
        if (!expected.accepts(settings.revision))
            throw StaleRecord("These settings were changed elsewhere", to_json(settings));
        apply(body, settings);
        repo.save(settings);
        transaction.commit();
        ctx.reply_record(200, to_json(settings));
    });
}

}  // namespace wexly
