// Joined reads that give the assistant its records with column and collection names, and its
// searches: conditions in SQL, words through the full-text indexes, the final order by the
// assistant's own relevance rule.
#include "store/assistant_context.hpp"

#include "assistant/record_search.hpp"
#include "assistant/search_terms.hpp"
#include "ids.hpp"
#include "store/document_repository.hpp"
#include "store/settings_repository.hpp"

namespace wexly {
namespace {

using assistant::Matches;

// An index search ranks at most this many of its matches, the first in the records' own order;
// counts still cover them all.
constexpr std::size_t kCandidates = 300;

constexpr const char* kTaskColumns =
    "SELECT t.id, t.title, t.description, t.priority, t.status, COALESCE(t.category, ''), "
    "COALESCE(t.due_date, ''), c.name ";

constexpr const char* kNoteColumns = "SELECT n.id, n.title, n.content, COALESCE(c.name, '') ";

constexpr const char* kDocumentColumns =
    "SELECT d.id, d.title, d.content, d.type, COALESCE(d.category, ''), d.tags ";

assistant::TaskRecord read_task(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3),
            row.text(4), row.text(5), row.text(6), row.text(7)};
}
assistant::NoteRecord read_note(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3)};
}
assistant::DocumentRecord read_document(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), tags_from_stored(row.text(5))};
}

// A WHERE clause built from fixed fragments, with every value bound.
struct Conditions {
    std::string sql;
    std::vector<std::string> values;

    void add(const std::string& fragment, std::vector<std::string> bound = {}) {
        sql += (sql.empty() ? " WHERE " : " AND ") + fragment;
        values.insert(values.end(), bound.begin(), bound.end());
    }
    void any_of(const std::string& column, const std::vector<std::string>& options) {
        if (options.empty()) return;
        std::string marks;
        for (std::size_t i = 0; i < options.size(); ++i) marks += i ? ", ?" : "?";
        add(column + " IN (" + marks + ")", options);
    }
};

// The words as an index query: each one a quoted phrase (the index folds and stems it the way it
// folded the records), all required or any.
std::string match_expression(const std::vector<std::string>& words, bool all) {
    std::string out;
    for (auto& word : words) {
        if (assistant::folded_words(word).empty()) continue;
        std::string quoted = "\"";
        for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += (out.empty() ? "" : all ? " AND " : " OR ") + quoted + "\"";
    }
    return out;
}

std::vector<std::string> ids_named(Connection& connection, const char* table, const std::string& user_id,
                                   const std::string& name) {
    auto stmt = connection.prepare(std::string("SELECT id, name FROM ") + table + " WHERE user_id = ?");
    stmt.bind_all(user_id);
    std::vector<std::string> ids;
    const auto wanted = assistant::fold_text(name);
    while (stmt.step()) {
        if (assistant::fold_text(stmt.text_view(1)) == wanted) ids.push_back(stmt.text(0));
    }
    return ids;
}

template <typename Read>
auto rows_of(Connection& connection, const std::string& sql, const std::vector<std::string>& values,
             std::int64_t limit, Read read) {
    auto stmt = connection.prepare(sql + " LIMIT ?");
    int at = 0;
    for (auto& v : values) stmt.bind(at++, v);
    stmt.bind(at, limit);
    std::vector<decltype(read(stmt))> out;
    while (stmt.step()) out.push_back(read(stmt));
    return out;
}

std::size_t count_of(Connection& connection, const std::string& sql, const std::vector<std::string>& values) {
    auto stmt = connection.prepare(sql);
    int at = 0;
    for (auto& v : values) stmt.bind(at++, v);
    return stmt.step() ? static_cast<std::size_t>(stmt.integer(0)) : 0;
}

// Where one kind of record is read from: its table, the join that adds the names the records
// carry (counts do without it), its full-text index and its own order.
struct Source {
    std::string columns;
    std::string table;  // "FROM tasks t "
    std::string names;  // joined for rows only
    std::string index;  // the full-text table, whose rowids the keys table maps to record ids
    std::string keys_join;
    std::string order;
};

// The shared shape of the three searches: without words, the conditions in the record's own
// order; with words, the index's matches for all of them (or, when none has all, any), the first
// candidates of those ordered by the assistant's relevance rule and then as without words. The
// index leads every join: asked per record instead, it would run once for each.
template <typename Record, typename Read, typename Fields>
Matches<Record> search(Connection& connection, const Source& source, Conditions where,
                       const std::vector<std::string>& words, std::size_t limit, Read read, Fields fields) {
    Matches<Record> out;
    if (words.empty()) {
        out.total = count_of(connection, "SELECT COUNT(*) " + source.table + where.sql, where.values);
        out.all_words = true;
        if (limit > 0)
            out.records =
                rows_of(connection, source.columns + source.table + source.names + where.sql + source.order,
                        where.values, static_cast<std::int64_t>(limit), read);
        return out;
    }
    if (connection.kind() == StoreKind::postgresql) {
        // No full-text index there: the conditions pick the records, the words rank them here.
        auto records =
            rows_of(connection, source.columns + source.table + source.names + where.sql + source.order,
                    where.values, kNoLimit, read);
        return assistant::keep_relevant(std::move(records), words, limit, fields);
    }
    const std::string from = "FROM " + source.index + " CROSS JOIN " + source.keys_join;
    for (bool all : {true, false}) {
        auto expression = match_expression(words, all);
        if (expression.empty()) return out;
        Conditions matching = where;
        matching.add(source.index + " MATCH ?", {expression});
        out.total = count_of(connection, "SELECT COUNT(*) " + from + matching.sql, matching.values);
        if (out.total == 0) continue;
        out.all_words = all;
        if (limit > 0) {
            out.records =
                rows_of(connection, source.columns + from + source.names + matching.sql + source.order,
                        matching.values, static_cast<std::int64_t>(kCandidates), read);
            assistant::order_by_relevance(out.records, words, fields);
            if (out.records.size() > limit) out.records.resize(limit);
        }
        return out;
    }
    return out;
}

const Source& task_source() {
    static const Source source{
        kTaskColumns, "FROM tasks t ", "JOIN task_columns c ON c.id = t.column_id AND c.user_id = t.user_id ",
        "task_search",
        "task_search_keys k ON k.row = task_search.rowid CROSS JOIN tasks t ON t.id = k.task_id ",
        // The order of assistant::task_precedes, then the board's own, as the in-memory search has it;
        // the first part is the expression index tasks_by_urgency.
        " ORDER BY CASE t.priority WHEN 'urgent' THEN 0 WHEN 'high' THEN 1 WHEN 'medium' THEN 2 "
        "WHEN 'low' THEN 3 ELSE 4 END, t.due_date IS NULL, t.due_date, c.position, t.position"};
    return source;
}

const Source& note_source() {
    static const Source source{
        kNoteColumns,
        "FROM notes n ",
        "LEFT JOIN collections c ON c.id = n.collection_id AND c.user_id = n.user_id ",
        "note_search",
        "note_search_keys k ON k.row = note_search.rowid CROSS JOIN notes n ON n.id = k.note_id ",
        " ORDER BY n.created_at DESC, n.rowid DESC"};
    return source;
}

const Source& document_source() {
    static const Source source{kDocumentColumns,
                               "FROM knowledge_documents d ",
                               "",
                               "document_search",
                               "document_search_keys k ON k.row = document_search.rowid "
                               "CROSS JOIN knowledge_documents d ON d.id = k.document_id ",
                               " ORDER BY d.created_at DESC, d.rowid DESC"};
    return source;
}

}  // namespace

std::vector<assistant::TaskRecord> StoredUserContext::tasks() const {
    auto connection = db_.acquire();
    auto& source = task_source();
    auto stmt = connection->prepare(source.columns + source.table + source.names +
                                    "WHERE t.user_id = ? ORDER BY c.position, t.position");
    stmt.bind_all(user_id_);
    std::vector<assistant::TaskRecord> out;
    while (stmt.step()) out.push_back(read_task(stmt));
    return out;
}

std::optional<assistant::TaskRecord> StoredUserContext::task(const std::string& id) const {
    auto connection = db_.acquire();
    auto& source = task_source();
    auto stmt = connection->prepare(source.columns + source.table + source.names +
                                    "WHERE t.id = ? AND t.user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_task(stmt);
}

std::vector<assistant::NoteRecord> StoredUserContext::notes() const {
    auto connection = db_.acquire();
    auto& source = note_source();
    auto stmt = connection->prepare(source.columns + source.table + source.names + "WHERE n.user_id = ?" +
                                    source.order);
    stmt.bind_all(user_id_);
    std::vector<assistant::NoteRecord> out;
    while (stmt.step()) out.push_back(read_note(stmt));
    return out;
}

std::vector<assistant::DocumentRecord> StoredUserContext::documents() const {
    auto connection = db_.acquire();
    auto& source = document_source();
    auto stmt = connection->prepare(source.columns + source.table + "WHERE d.user_id = ?" + source.order);
    stmt.bind_all(user_id_);
    std::vector<assistant::DocumentRecord> out;
    while (stmt.step()) out.push_back(read_document(stmt));
    return out;
}

Matches<assistant::TaskRecord> StoredUserContext::find_tasks(const assistant::TaskQuery& query) const {
    auto connection = db_.acquire();
    Conditions where;
    where.add("t.user_id = ?", {user_id_});
    where.any_of("t.status", query.statuses);
    where.any_of("t.priority", query.priorities);
    if (!query.due_from.empty()) where.add("substr(t.due_date, 1, 10) >= ?", {query.due_from});
    if (!query.due_to.empty()) where.add("substr(t.due_date, 1, 10) <= ?", {query.due_to});
    if (query.undated) where.add("t.due_date IS NULL");
    if (!query.column.empty()) {
        auto columns = ids_named(*connection, "task_columns", user_id_, query.column);
        if (columns.empty()) return {};
        where.any_of("t.column_id", columns);
    }
    return search<assistant::TaskRecord>(*connection, task_source(), where, query.words, query.limit,
                                         read_task, assistant::task_fields);
}

Matches<assistant::NoteRecord> StoredUserContext::find_notes(const assistant::NoteQuery& query) const {
    auto connection = db_.acquire();
    Conditions where;
    where.add("n.user_id = ?", {user_id_});
    if (!query.collection.empty()) {
        auto collections = ids_named(*connection, "collections", user_id_, query.collection);
        if (collections.empty()) return {};
        where.any_of("n.collection_id", collections);
    }
    return search<assistant::NoteRecord>(*connection, note_source(), where, query.words, query.limit,
                                         read_note, assistant::note_fields);
}

Matches<assistant::DocumentRecord> StoredUserContext::find_documents(
    const assistant::DocumentQuery& query) const {
    auto connection = db_.acquire();
    Conditions where;
    where.add("d.user_id = ?", {user_id_});
    return search<assistant::DocumentRecord>(*connection, document_source(), where, query.words, query.limit,
                                             read_document, assistant::document_fields);
}

std::vector<std::string> StoredUserContext::column_names() const {
    auto connection = db_.acquire();
    auto stmt = connection->prepare("SELECT name FROM task_columns WHERE user_id = ? ORDER BY position");
    stmt.bind_all(user_id_);
    std::vector<std::string> out;
    while (stmt.step()) out.push_back(stmt.text(0));
    return out;
}

std::vector<std::string> StoredUserContext::collection_names() const {
    auto connection = db_.acquire();
    auto stmt = connection->prepare("SELECT name FROM collections WHERE user_id = ? ORDER BY created_at");
    stmt.bind_all(user_id_);
    std::vector<std::string> out;
    while (stmt.step()) out.push_back(stmt.text(0));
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
