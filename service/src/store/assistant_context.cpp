// Joined reads that give the assistant its records with column and collection names.
#include "store/assistant_context.hpp"

#include "ids.hpp"
#include "store/document_repository.hpp"
#include "store/settings_repository.hpp"

namespace wexly {
namespace {

constexpr const char* kTaskSelect =
    "SELECT t.id, t.title, t.description, t.priority, t.status, COALESCE(t.category, ''), "
    "COALESCE(t.due_date, ''), c.name FROM tasks t "
    "JOIN task_columns c ON c.id = t.column_id AND c.user_id = t.user_id ";

assistant::TaskRecord read_task(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3),
            row.text(4), row.text(5), row.text(6), row.text(7)};
}

}  // namespace

std::vector<assistant::TaskRecord> StoredUserContext::tasks() const {
    auto connection = db_.acquire();
    auto stmt =
        connection->prepare(std::string(kTaskSelect) + "WHERE t.user_id = ? ORDER BY c.position, t.position");
    stmt.bind_all(user_id_);
    std::vector<assistant::TaskRecord> out;
    while (stmt.step()) out.push_back(read_task(stmt));
    return out;
}

std::optional<assistant::TaskRecord> StoredUserContext::task(const std::string& id) const {
    auto connection = db_.acquire();
    auto stmt = connection->prepare(std::string(kTaskSelect) + "WHERE t.id = ? AND t.user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_task(stmt);
}

std::vector<assistant::NoteRecord> StoredUserContext::notes() const {
    auto connection = db_.acquire();
    auto stmt = connection->prepare(
        "SELECT n.id, n.title, n.content, COALESCE(c.name, '') FROM notes n "
        "LEFT JOIN collections c ON c.id = n.collection_id AND c.user_id = n.user_id "
        "WHERE n.user_id = ? ORDER BY n.created_at DESC, n.rowid DESC");
    stmt.bind_all(user_id_);
    std::vector<assistant::NoteRecord> out;
    while (stmt.step()) out.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.text(3)});
    return out;
}

std::vector<assistant::DocumentRecord> StoredUserContext::documents() const {
    auto connection = db_.acquire();
    auto stmt = connection->prepare(
        "SELECT id, title, content, type, COALESCE(category, ''), tags FROM knowledge_documents "
        "WHERE user_id = ? ORDER BY created_at DESC, rowid DESC");
    stmt.bind_all(user_id_);
    std::vector<assistant::DocumentRecord> out;
    while (stmt.step()) {
        out.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4),
                       tags_from_stored(stmt.text(5))});
    }
    return out;
}

std::string StoredUserContext::today() const { return now_iso().substr(0, 10); }

assistant::AssistantPreferences StoredUserContext::preferences() const {
    auto connection = db_.acquire();
    const auto settings = SettingsRepository(*connection, user_id_).get();
    assistant::AssistantPreferences preferences;
    // The stored default names no model of any server: it means "whatever the service runs".
    if (settings.ai_model != SettingsRecord{}.ai_model) preferences.model = settings.ai_model;
    preferences.temperature = settings.ai_temperature;
    return preferences;
}

}  // namespace wexly
