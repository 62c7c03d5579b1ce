// SQL for the settings table.
#include "store/settings_repository.hpp"

#include "ids.hpp"

namespace wexly {

nlohmann::json to_json(const SettingsRecord& s) {
    return {{"notifications", s.notifications},
            {"auto_save", s.auto_save},
            {"theme", s.theme},
            {"language", s.language},
            {"ai_model", s.ai_model},
            {"ai_temperature", s.ai_temperature},
            {"revision", s.revision}};
}

// Reads the user's row, or stores and returns the defaults when there is none. The inner block
// ends the SELECT statement's life before save() writes through the same connection.
SettingsRecord SettingsRepository::get() {
    {
        auto stmt = db_.prepare(
            "SELECT notifications, auto_save, theme, language, ai_model, ai_temperature, revision FROM "
            "settings "
            "WHERE user_id = ?");
        stmt.bind_all(user_id_);
        if (stmt.step())
            return SettingsRecord{stmt.integer(0) != 0, stmt.integer(1) != 0, stmt.text(2),   stmt.text(3),
                                  stmt.text(4),         stmt.real(5),         stmt.integer(6)};
    }
    SettingsRecord defaults;
    // save() raises the revision before writing, so 0 here becomes 1 both in the new row and in
    // the record returned.
    defaults.revision = 0;  // saved as the first
    save(defaults);
    return defaults;
}

void SettingsRepository::save(SettingsRecord& s) {
    ++s.revision;
    // The bound revision counts only for a fresh insert. For an existing row the database raises
    // its own number: a row at 5, read as 5, becomes 6 in the table and in `s` alike.
    db_.prepare(
           "INSERT INTO settings (user_id, notifications, auto_save, theme, language, ai_model, "
           "ai_temperature, "
           "updated_at, revision) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET "
           "notifications = excluded.notifications, auto_save = excluded.auto_save, theme = excluded.theme, "
           "language = excluded.language, ai_model = excluded.ai_model, ai_temperature = "
           "excluded.ai_temperature, "
           "updated_at = excluded.updated_at, revision = settings.revision + 1")
        .bind_all(user_id_, s.notifications, s.auto_save, s.theme, s.language, s.ai_model, s.ai_temperature,
                  now_iso(), s.revision)
        .run();
}

}  // namespace wexly
