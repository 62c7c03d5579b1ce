// The assistant's read-only view of one user's workspace, loaded from the database on
// demand. Each read borrows a pooled connection only for that query, so a long answer
// never holds one.
#pragma once

#include <string>

#include "assistant/assistant.hpp"
#include "store/database.hpp"

namespace wexly {

class StoredUserContext : public assistant::UserContext {
public:
    StoredUserContext(Database& db, std::string user_id) : db_(db), user_id_(std::move(user_id)) {}

    std::vector<assistant::TaskRecord> tasks() const override;
    std::vector<assistant::NoteRecord> notes() const override;
    std::vector<assistant::DocumentRecord> documents() const override;
    std::string today() const override;
    // The settings' model and temperature; the model only when the user picked one other than the default.
    assistant::AssistantPreferences preferences() const override;

    // Searches in SQL and through the full-text indexes, in the order the in-memory ones give.
    assistant::Matches<assistant::TaskRecord> find_tasks(const assistant::TaskQuery& query) const override;
    assistant::Matches<assistant::NoteRecord> find_notes(const assistant::NoteQuery& query) const override;
    assistant::Matches<assistant::DocumentRecord> find_documents(
        const assistant::DocumentQuery& query) const override;
    std::vector<std::string> column_names() const override;
    std::vector<std::string> collection_names() const override;

    // One task of the user, for a breakdown; nothing when it is not theirs.
    std::optional<assistant::TaskRecord> task(const std::string& id) const;

private:
    Database& db_;
    std::string user_id_;
};

}  // namespace wexly
