// Earlier versions of a user's notes, kept by NoteRepository before saves and restores.
#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wexly {

struct NoteRecord;

struct NoteVersion {
    std::string id;
    std::string title;
    std::string created_at;
    std::int64_t content_length = 0;     // in characters
    std::optional<std::string> content;  // when one version was asked for
};

nlohmann::json to_json(const NoteVersion& version);

class NoteHistory {
public:
    NoteHistory(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Keeps the note's title and text as they are now, then lets the oldest versions go past the
    // limits of count and age.
    void keep(const NoteRecord& note);
    std::optional<std::string> last_kept_at(const std::string& note_id);
    // Newest first, without their text.
    std::vector<NoteVersion> list(const std::string& note_id);
    std::optional<NoteVersion> find(const std::string& note_id, const std::string& version_id);

    // Every user's versions older than `cutoff` (an ISO time).
    static void forget_before(Connection& db, const std::string& cutoff);

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
