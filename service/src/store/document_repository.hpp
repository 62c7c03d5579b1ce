// Knowledge base documents of one user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "expected_revision.hpp"
#include "store/database.hpp"

namespace wexly {

struct DocumentRecord {
    std::string id;
    std::string title;
    std::string content;
    std::string type;
    std::optional<std::string> category;
    std::optional<std::string> author;
    std::vector<std::string> tags;
    std::optional<std::string> file_size;
    std::int64_t views = 0;
    std::string created_at;
    std::string updated_at;
    std::int64_t revision = 1;
};

// Unset category, author and file size are left out, which readers take as their defaults.
nlohmann::json to_json(const DocumentRecord& document);

// Tags as stored (a JSON array of strings); anything unreadable gives no tags.
std::vector<std::string> tags_from_stored(const std::string& text);

// A document as the library's grid lists it: everything but the text, whose length stands in for it.
struct DocumentSummary {
    std::string id;
    std::string title;
    std::string type;
    std::optional<std::string> category;
    std::optional<std::string> author;
    std::vector<std::string> tags;
    std::int64_t views = 0;
    std::string created_at;
    std::string updated_at;
    // In UTF-16 code units, as a browser counts a string's length.
    std::int64_t content_length = 0;
    std::int64_t revision = 1;
};

struct DocumentQuery {
    std::optional<std::string> search;  // in the title, the content or a tag, ignoring case in every script
    std::optional<std::string> doc_type;
    std::int64_t skip = 0;
    std::optional<std::int64_t> limit;
};

struct NewDocument {
    std::string title;
    std::string content;
    std::string type;
    std::optional<std::string> category;
    std::optional<std::string> author;
    std::vector<std::string> tags;
    std::optional<std::string> file_size;
};

struct DocumentChanges {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> type;
    std::optional<std::optional<std::string>> category;
    std::optional<std::optional<std::string>> author;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::optional<std::string>> file_size;
};

class DocumentRepository {
public:
    DocumentRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Newest first.
    std::vector<DocumentRecord> list(const DocumentQuery& query);
    // The same documents in the same order as list(), without their texts.
    std::vector<DocumentSummary> summaries(const DocumentQuery& query);
    std::optional<DocumentRecord> find(const std::string& id);
    // Counts one view and answers the document with the new count.
    std::optional<DocumentRecord> view(const std::string& id);
    DocumentRecord create(const NewDocument& document);
    // Both refuse with StaleRecord when `expected` does not accept the stored revision.
    std::optional<DocumentRecord> update(const std::string& id, const DocumentChanges& changes,
                                         const ExpectedRevision& expected = {});
    bool remove(const std::string& id, const ExpectedRevision& expected = {});

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
