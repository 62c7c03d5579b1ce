// SQL for the integrations table.
#include "store/integration_repository.hpp"

#include "ids.hpp"

namespace wexly {

namespace {

// Stores one user's integrations, at most one per name: saving a name again updates its row and
// keeps the id and creation time. The key is handled here only in its sealed form, and to_json()
// takes the text to show from its caller. Columns are read by position, so this list and
// read_integration() must change together.
constexpr const char* kSelect =
    "SELECT id, integration_name, sealed_api_key, is_connected, created_at, updated_at FROM integrations ";

IntegrationRecord read_integration(const Statement& row) {
    return IntegrationRecord{row.text(0),         row.text(1), row.text(2),
                             row.integer(3) != 0, row.text(4), row.text(5)};
}

}  // namespace

// The record's sealed_api_key is left out of the JSON; api_key is whatever the caller passes.
nlohmann::json to_json(const IntegrationRecord& integration, const std::string& api_key) {
    return {{"id", integration.id},
            {"integration_name", integration.integration_name},
            {"is_connected", integration.is_connected},
            {"api_key", api_key},
            {"created_at", integration.created_at},
            {"updated_at", integration.updated_at}};
}

std::vector<IntegrationRecord> IntegrationRepository::list() {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE user_id = ? ORDER BY created_at, integration_name");
    stmt.bind_all(user_id_);
    std::vector<IntegrationRecord> items;
    while (stmt.step()) items.push_back(read_integration(stmt));
    return items;
}

IntegrationRecord IntegrationRepository::upsert(const std::string& name, const std::string& sealed_api_key,
                                                bool is_connected, bool& created) {
    Transaction transaction(db_, user_id_);
    std::string now = now_iso();
    std::optional<IntegrationRecord> existing;
    {
        // The inner block ends this statement before the write, handing it back to the
        // connection's cache.
        auto stmt = db_.prepare(std::string(kSelect) + "WHERE user_id = ? AND integration_name = ?");
        stmt.bind_all(user_id_, name);
        if (stmt.step()) existing = read_integration(stmt);
    }
    created = !existing;
    // The arguments of value_or are built even when a row exists, so new_id() runs and its result
    // is dropped. The empty key and true are overwritten just below.
    IntegrationRecord record = existing.value_or(IntegrationRecord{new_id(), name, "", true, now, now});
    record.sealed_api_key = sealed_api_key;
    record.is_connected = is_connected;
    record.updated_at = now;
    // On a conflict the stored id and created_at stay, as the SET list omits them, which matches
    // the record returned. The conflict target needs a unique constraint on user_id and
    // integration_name.
    db_.prepare(
           "INSERT INTO integrations (id, user_id, integration_name, sealed_api_key, is_connected, "
           "created_at, "
           "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, integration_name) DO UPDATE SET "
           "sealed_api_key = excluded.sealed_api_key, is_connected = excluded.is_connected, "
           "updated_at = excluded.updated_at")
        .bind_all(record.id, user_id_, name, sealed_api_key, is_connected, record.created_at, now)
        .run();
    transaction.commit();
    return record;
}

bool IntegrationRepository::remove(const std::string& id) {
    db_.prepare("DELETE FROM integrations WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    // Must directly follow the DELETE, since changes() reports the last write on this connection;
    // 0 means no such row for this user.
    return db_.changes() > 0;
}

}  // namespace wexly
