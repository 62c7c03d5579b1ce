// SQL for the knowledge_documents table; tags are kept as a JSON array so a search
// can look into each tag on its own, and both sides of a search are case-folded for every script.
#include "store/document_repository.hpp"

#include "ids.hpp"
#include "store/case_fold.hpp"
#include "store/json_fields.hpp"
#include "store/trash_repository.hpp"
#include "text_length.hpp"

namespace wexly {
namespace {

// Keeps one user's documents in knowledge_documents; user_id is part of each statement, so another
// user's id behaves like an unknown one. Both listings run the same query with different columns.
// Updates and removals open a transaction, read the row through find(), check its revision and
// only then write; leaving early rolls back, unless an outer transaction is open and decides
// instead. Rows are read by position, so a change to either column list must be matched where its
// rows are read.
constexpr const char* kSelect =
    "SELECT id, title, content, type, category, author, tags, file_size, views, created_at, updated_at, "
    "revision FROM knowledge_documents ";

// The same columns as kSelect but for the trailing file size; the content is read only to be measured.
constexpr const char* kSelectSummary =
    "SELECT id, title, content, type, category, author, tags, views, created_at, updated_at, revision "
    "FROM knowledge_documents ";

// Reads each of the user's documents matching the query, newest first; `select` names the columns.
template <typename Read>
void each_matching(Connection& db, const char* select, const std::string& user_id, const DocumentQuery& query,
                   Read read) {
    // Absent filters are bound as NULL and switch their condition off (the cast tells PostgreSQL the
    // type at the parameter's first use).
    auto stmt = db.prepare(std::string(select) +
                           "WHERE user_id = ? AND (CAST(?2 AS TEXT) IS NULL OR type = ?2) "
                           "AND (CAST(?3 AS TEXT) IS NULL OR instr(fold_case(title), ?3) > 0 OR "
                           "instr(fold_case(content), ?3) > 0 "
                           "     OR EXISTS (SELECT 1 FROM json_each(knowledge_documents.tags) WHERE "
                           "instr(fold_case(value), ?3) > 0)) "
                           "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?");
    // Without a search this stays unset and is bound as NULL. It has to outlive the stepping loop,
    // because bind passes on a view of the text.
    std::optional<std::string> needle;
    if (query.search) needle = fold_case(*query.search);
    // Five values are enough because ?2 and ?3 are reused and the bare marks after them count on
    // as 4 and 5. A page with skip 20 and limit 10 binds 10 to LIMIT, then 20 to OFFSET.
    stmt.bind_all(user_id, query.doc_type, needle, query.limit.value_or(kNoLimit), query.skip);
    while (stmt.step()) read(stmt);
}

// An empty list is stored as [], not as null, so the column always holds an array that json_each
// can walk in a search.
std::string tags_text(const std::vector<std::string>& tags) { return nlohmann::json(tags).dump(); }

// The indexes follow kSelect, and the values follow the field order of DocumentRecord. Rows of
// kSelectSummary do not fit here, since their columns shift by one after the tags.
DocumentRecord read_document(const Statement& row) {
    return {row.text(0),
            row.text(1),
            row.text(2),
            row.text(3),
            row.optional_text(4),
            row.optional_text(5),
            tags_from_stored(row.text(6)),
            row.optional_text(7),
            row.integer(8),
            row.text(9),
            row.text(10),
            row.integer(11)};
}

}  // namespace

// Parsing with exceptions turned off yields a discarded value for bad JSON, which is not an array
// and so ends as an empty list. Elements that are not strings are skipped: ["a", 3, "b"] gives a
// and b.
std::vector<std::string> tags_from_stored(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> tags;
    if (!value.is_array()) return tags;
    for (auto& tag : value) {
        if (tag.is_string()) tags.push_back(tag.get<std::string>());
    }
    return tags;
}

nlohmann::json to_json(const DocumentRecord& d) {
    nlohmann::json json = {{"id", d.id},
                           {"title", d.title},
                           {"content", d.content},
                           {"type", d.type},
                           {"tags", d.tags},
                           {"views", d.views},
                           {"created_at", d.created_at},
                           {"updated_at", d.updated_at},
                           {"revision", d.revision}};
    put_present(json, "category", d.category);
    put_present(json, "author", d.author);
    put_present(json, "file_size", d.file_size);
    return json;
}

std::vector<DocumentRecord> DocumentRepository::list(const DocumentQuery& query) {
    std::vector<DocumentRecord> out;
    each_matching(db_, kSelect, user_id_, query,
                  [&](const Statement& row) { out.push_back(read_document(row)); });
    return out;
}

// Content is column 2 and is measured through a view, so its text is not copied into a string.
// Views sit at index 7 here, against 8 in read_document, because file_size is not selected. A
// character outside the basic plane, such as an emoji, adds 2 to the length.
std::vector<DocumentSummary> DocumentRepository::summaries(const DocumentQuery& query) {
    std::vector<DocumentSummary> out;
    each_matching(db_, kSelectSummary, user_id_, query, [&](const Statement& row) {
        out.push_back({row.text(0), row.text(1), row.text(3), row.optional_text(4), row.optional_text(5),
                       tags_from_stored(row.text(6)), row.integer(7), row.text(8), row.text(9),
                       static_cast<std::int64_t>(utf16_length(row.text_view(2))), row.integer(10)});
    });
    return out;
}

std::optional<DocumentRecord> DocumentRepository::find(const std::string& id) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_document(stmt);
}

// The count is raised before the read, so the returned record includes this view. Neither revision
// nor updated_at changes, so a view does not make a revision held by an editor stale. For an
// unknown id the UPDATE touches no row and find() returns nothing.
std::optional<DocumentRecord> DocumentRepository::view(const std::string& id) {
    Transaction tx(db_, user_id_);
    db_.prepare("UPDATE knowledge_documents SET views = views + 1 WHERE id = ? AND user_id = ?")
        .bind_all(id, user_id_)
        .run();
    auto document = find(id);
    tx.commit();
    return document;
}

DocumentRecord DocumentRepository::create(const NewDocument& doc) {
    auto now = now_iso();
    // The 0 is the view count, and one timestamp serves as both created_at and updated_at.
    // Revision keeps the struct's default of 1; the INSERT does not name that column, so the
    // table's default has to agree.
    DocumentRecord d{new_id(), doc.title,     doc.content, doc.type, doc.category, doc.author,
                     doc.tags, doc.file_size, 0,           now,      now};
    db_.prepare(
           "INSERT INTO knowledge_documents (id, user_id, title, content, type, category, author, tags, "
           "file_size, "
           "views, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)")
        .bind_all(d.id, user_id_, d.title, d.content, d.type, d.category, d.author, tags_text(d.tags),
                  d.file_size, d.created_at, d.updated_at)
        .run();
    return d;
}

std::optional<DocumentRecord> DocumentRepository::update(const std::string& id,
                                                         const DocumentChanges& changes,
                                                         const ExpectedRevision& expected) {
    // Opened before the read, so the check and the write belong to one transaction and other
    // writers in this user's scope wait.
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return std::nullopt;
    require_revision(expected, *current, "document");
    if (changes.title) current->title = *changes.title;
    if (changes.content) current->content = *changes.content;
    if (changes.type) current->type = *changes.type;
    // Category, author and file_size are nested optionals: an unset outer value leaves the field
    // alone, while a set outer value with an empty inner one clears it to NULL.
    if (changes.category) current->category = *changes.category;
    if (changes.author) current->author = *changes.author;
    if (changes.tags) current->tags = *changes.tags;
    if (changes.file_size) current->file_size = *changes.file_size;
    current->updated_at = now_iso();
    // Mirrors the revision + 1 in the SQL, so the returned record matches the row: a stored 4
    // becomes 5 in both.
    ++current->revision;
    // Binding and run() must stay in one expression, as the temporary from tags_text() ends with
    // it.
    db_.prepare(
           "UPDATE knowledge_documents SET title = ?, content = ?, type = ?, category = ?, author = ?, tags "
           "= ?, "
           "file_size = ?, updated_at = ?, revision = revision + 1 WHERE id = ? AND user_id = ?")
        .bind_all(current->title, current->content, current->type, current->category, current->author,
                  tags_text(current->tags), current->file_size, current->updated_at, id, user_id_)
        .run();
    tx.commit();
    return current;
}

bool DocumentRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return false;
    require_revision(expected, *current, "document");
    // Shares the transaction with the DELETE, so the trash entry and the removal take effect
    // together or not at all.
    TrashRepository(db_, user_id_).keep(TrashKind::document, id, current->title);
    db_.prepare("DELETE FROM knowledge_documents WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    tx.commit();
    return true;
}

}  // namespace wexly
