// Notes of one user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "expected_revision.hpp"
#include "store/database.hpp"

namespace wexly {

struct NoteRecord {
    std::string id;
    std::string title;
    std::string content;
    std::optional<std::string> collection_id;
    bool is_pinned = false;
    std::string created_at;
    std::string updated_at;
    std::int64_t revision = 1;
};

nlohmann::json to_json(const NoteRecord& note);

struct NoteQuery {
    std::optional<std::string> collection_id;
    std::optional<std::string> search;  // in the title or the content, ignoring ASCII case
    std::int64_t skip = 0;
    std::optional<std::int64_t> limit;
};

struct NewNote {
    std::string title;
    std::string content;
    std::optional<std::string> collection_id;
    bool is_pinned = false;
};

struct NoteChanges {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::optional<std::string>> collection_id;  // set, or cleared with an empty inner value
    std::optional<bool> is_pinned;
};

class NoteRepository {
public:
    NoteRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Newest first.
    std::vector<NoteRecord> list(const NoteQuery& query);
    std::optional<NoteRecord> find(const std::string& id);
    // The caller has checked that the collection, if any, is the user's.
    NoteRecord create(const NewNote& note);
    // Keeps the text as an earlier version first when the change is worth it (note_version_rules).
    // Both refuse with StaleRecord when `expected` does not accept the stored revision.
    std::optional<NoteRecord> update(const std::string& id, const NoteChanges& changes,
                                     const ExpectedRevision& expected = {});
    bool remove(const std::string& id, const ExpectedRevision& expected = {});
    // Puts an earlier version's title and text back, keeping the current ones as a version first.
    // Nothing when the note is not the user's; throws 404 when the version is not the note's.
    std::optional<NoteRecord> restore_version(const std::string& id, const std::string& version_id,
                                              const ExpectedRevision& expected = {});

private:
    // Stores the note's fields as given, with a new revision and time.
    void write(NoteRecord& note);

    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
