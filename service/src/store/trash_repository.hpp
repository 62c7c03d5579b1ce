// The trash: deleted records wait here, copied whole, until they are restored, removed for good,
// or purged once they are older than the configured number of days. A record in the trash is no
// longer in its own table, so listings, counts, search and the assistant cannot see it.
#pragma once

#include "store/database.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wexly {

enum class TrashKind { task, note, document, collection, column, conversation };

std::optional<TrashKind> trash_kind_named(std::string_view name);
const char* name_of(TrashKind kind);
// The table a kind's records live in.
const char* table_of(TrashKind kind);

struct TrashItem {
    TrashKind kind;
    std::string id;
    std::string title;
    std::string deleted_at;
};

nlohmann::json to_json(const TrashItem& item, int trash_days);

class TrashRepository {
public:
    TrashRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Copies the record's row into the trash, with whatever else it needs to come back whole
    // (`extra`, kept beside the row). The caller deletes the row in the same transaction.
    void keep(TrashKind kind, const std::string& id, const std::string& title,
              nlohmann::json extra = nlohmann::json::object());
    // Newest first.
    std::vector<TrashItem> list();
    // What keep() stored: {"record": row, ...extra}.
    std::optional<nlohmann::json> contents(TrashKind kind, const std::string& id);
    // Takes an item out of the trash after its record came back.
    void release(TrashKind kind, const std::string& id);
    // Removes an item for good, with what only it used (a note's earlier versions).
    bool discard(TrashKind kind, const std::string& id);
    void empty();

    // Every user's items deleted before `cutoff` (an ISO time); answers how many went.
    static int purge_before(Connection& db, const std::string& cutoff);

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
