// The schema, as a list of forward steps. Never edit a step that has shipped; append a new one.
#include "store/migrations.hpp"

#include <array>
#include <regex>
#include <string>
#include <string_view>

namespace wexly {

namespace {

// Times are ISO 8601 UTC texts (they sort as text); token expiry and sign-in failures use
// milliseconds since the epoch because they are only compared, never shown.
constexpr const char* kInitialSchema = R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  full_name TEXT NOT NULL,
  profile_picture_url TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  expires_at_ms INTEGER NOT NULL
);
CREATE INDEX tokens_by_user ON tokens(user_id);

CREATE TABLE login_failures (
  email_key TEXT NOT NULL,
  failed_at_ms INTEGER NOT NULL
);
CREATE INDEX login_failures_by_email ON login_failures(email_key, failed_at_ms);

CREATE TABLE task_columns (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  position INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX task_columns_by_user ON task_columns(user_id, position);

CREATE TABLE tasks (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  column_id TEXT NOT NULL REFERENCES task_columns(id),
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  priority TEXT NOT NULL,
  status TEXT NOT NULL,
  category TEXT,
  due_date TEXT,
  position INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX tasks_by_column ON tasks(user_id, column_id, position);

CREATE TABLE collections (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  icon TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX collections_by_user ON collections(user_id, created_at);

CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  collection_id TEXT REFERENCES collections(id) ON DELETE SET NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL DEFAULT '',
  is_pinned INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX notes_by_user ON notes(user_id, created_at);

CREATE TABLE knowledge_documents (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  type TEXT NOT NULL,
  category TEXT,
  author TEXT,
  tags TEXT NOT NULL DEFAULT '[]',
  file_size TEXT,
  views INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX knowledge_documents_by_user ON knowledge_documents(user_id, created_at);

CREATE TABLE conversations (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX conversations_by_user ON conversations(user_id, created_at);

CREATE TABLE messages (
  id TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  role TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX messages_by_conversation ON messages(conversation_id, seq);

CREATE TABLE settings (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  notifications INTEGER NOT NULL,
  auto_save INTEGER NOT NULL,
  theme TEXT NOT NULL,
  language TEXT NOT NULL,
  ai_model TEXT NOT NULL,
  ai_temperature REAL NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE integrations (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  integration_name TEXT NOT NULL,
  sealed_api_key TEXT NOT NULL,
  is_connected INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (user_id, integration_name)
);
)sql";

// Sign-in failures also remember the client address, so guessing across many e-mails from one
// address is slowed and one address's failures need not lock out the account's owner elsewhere.
// Failures stored before this step count as coming from an unknown address ('').
constexpr const char* kFailureAddresses = R"sql(
ALTER TABLE login_failures ADD COLUMN client_address TEXT NOT NULL DEFAULT '';
CREATE INDEX login_failures_by_address ON login_failures(client_address, failed_at_ms);
)sql";

// The exact percentage the task editor saved; null for tasks that never had one.
constexpr const char* kTaskProgress = R"sql(
ALTER TABLE tasks ADD COLUMN progress INTEGER;
)sql";

// Full-text indexes for the assistant's searches: words are case-folded for all of Unicode,
// stripped of accents and stemmed. Each index row is tied to its record
// through a keys table with an integer key, so triggers find the row to change by an index
// lookup and a VACUUM, which may renumber the records' own rowids, cannot detach them.
constexpr const char* kSearchIndexes = R"sql(
CREATE TABLE task_search_keys (row INTEGER PRIMARY KEY, task_id TEXT NOT NULL UNIQUE);
CREATE VIRTUAL TABLE task_search USING fts5(title, description, category,
  tokenize = 'porter unicode61 remove_diacritics 2');
CREATE TRIGGER task_search_insert AFTER INSERT ON tasks BEGIN
  INSERT INTO task_search_keys (task_id) VALUES (new.id);
  INSERT INTO task_search (rowid, title, description, category)
    VALUES (last_insert_rowid(), new.title, new.description, COALESCE(new.category, ''));
END;
CREATE TRIGGER task_search_update AFTER UPDATE OF title, description, category ON tasks BEGIN
  UPDATE task_search SET title = new.title, description = new.description,
    category = COALESCE(new.category, '')
  WHERE rowid = (SELECT row FROM task_search_keys WHERE task_id = new.id);
END;
CREATE TRIGGER task_search_delete AFTER DELETE ON tasks BEGIN
  DELETE FROM task_search WHERE rowid = (SELECT row FROM task_search_keys WHERE task_id = old.id);
  DELETE FROM task_search_keys WHERE task_id = old.id;
END;
INSERT INTO task_search_keys (task_id) SELECT id FROM tasks;
INSERT INTO task_search (rowid, title, description, category)
  SELECT k.row, t.title, t.description, COALESCE(t.category, '')
  FROM tasks t JOIN task_search_keys k ON k.task_id = t.id;

CREATE TABLE note_search_keys (row INTEGER PRIMARY KEY, note_id TEXT NOT NULL UNIQUE);
CREATE VIRTUAL TABLE note_search USING fts5(title, content,
  tokenize = 'porter unicode61 remove_diacritics 2');
CREATE TRIGGER note_search_insert AFTER INSERT ON notes BEGIN
  INSERT INTO note_search_keys (note_id) VALUES (new.id);
  INSERT INTO note_search (rowid, title, content) VALUES (last_insert_rowid(), new.title, new.content);
END;
CREATE TRIGGER note_search_update AFTER UPDATE OF title, content ON notes BEGIN
  UPDATE note_search SET title = new.title, content = new.content
  WHERE rowid = (SELECT row FROM note_search_keys WHERE note_id = new.id);
END;
CREATE TRIGGER note_search_delete AFTER DELETE ON notes BEGIN
  DELETE FROM note_search WHERE rowid = (SELECT row FROM note_search_keys WHERE note_id = old.id);
  DELETE FROM note_search_keys WHERE note_id = old.id;
END;
INSERT INTO note_search_keys (note_id) SELECT id FROM notes;
INSERT INTO note_search (rowid, title, content)
  SELECT k.row, n.title, n.content FROM notes n JOIN note_search_keys k ON k.note_id = n.id;

CREATE TABLE document_search_keys (row INTEGER PRIMARY KEY, document_id TEXT NOT NULL UNIQUE);
CREATE VIRTUAL TABLE document_search USING fts5(title, content, category, tags,
  tokenize = 'porter unicode61 remove_diacritics 2');
CREATE TRIGGER document_search_insert AFTER INSERT ON knowledge_documents BEGIN
  INSERT INTO document_search_keys (document_id) VALUES (new.id);
  INSERT INTO document_search (rowid, title, content, category, tags)
    VALUES (last_insert_rowid(), new.title, new.content, COALESCE(new.category, ''), new.tags);
END;
CREATE TRIGGER document_search_update AFTER UPDATE OF title, content, category, tags ON knowledge_documents
BEGIN
  UPDATE document_search SET title = new.title, content = new.content,
    category = COALESCE(new.category, ''), tags = new.tags
  WHERE rowid = (SELECT row FROM document_search_keys WHERE document_id = new.id);
END;
CREATE TRIGGER document_search_delete AFTER DELETE ON knowledge_documents BEGIN
  DELETE FROM document_search
    WHERE rowid = (SELECT row FROM document_search_keys WHERE document_id = old.id);
  DELETE FROM document_search_keys WHERE document_id = old.id;
END;
INSERT INTO document_search_keys (document_id) SELECT id FROM knowledge_documents;
INSERT INTO document_search (rowid, title, content, category, tags)
  SELECT k.row, d.title, d.content, COALESCE(d.category, ''), d.tags
  FROM knowledge_documents d JOIN document_search_keys k ON k.document_id = d.id;

-- Counting tasks by status, and listing the most pressing first, without sorting the whole board.
CREATE INDEX tasks_by_user_status ON tasks(user_id, status);
CREATE INDEX tasks_by_urgency ON tasks(user_id,
  CASE priority WHEN 'urgent' THEN 0 WHEN 'high' THEN 1 WHEN 'medium' THEN 2 WHEN 'low' THEN 3 ELSE 4 END,
  due_date IS NULL, due_date);
)sql";

// What PostgreSQL needs besides the shared tables so that the repositories' SQL reads the same on
// both stores: a creation order for the records listed newest first (SQLite's rowid), and the few
// SQLite functions the queries call. The case fold is Unicode's lower case (ICU's where the
// server has it), the nearest PostgreSQL has to the service's own fold.
constexpr const char* kPostgresqlCompatibility = R"sql(
ALTER TABLE collections ADD COLUMN rowid BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE notes ADD COLUMN rowid BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE knowledge_documents ADD COLUMN rowid BIGINT GENERATED ALWAYS AS IDENTITY;
ALTER TABLE conversations ADD COLUMN rowid BIGINT GENERATED ALWAYS AS IDENTITY;
CREATE FUNCTION instr(haystack TEXT, needle TEXT) RETURNS INTEGER
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT strpos(haystack, needle)';
CREATE FUNCTION json_each(list TEXT) RETURNS TABLE (value TEXT)
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT json_array_elements_text(list::json)';
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'und-x-icu') THEN
    CREATE FUNCTION fold_case(value TEXT) RETURNS TEXT
      LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT lower(value COLLATE "und-x-icu")';
  ELSE
    CREATE FUNCTION fold_case(value TEXT) RETURNS TEXT
      LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT lower(value)';
  END IF;
END
$$;
)sql";

// PostgreSQL has no full-text tables of SQLite's kind: the assistant's word searches rank the
// user's records in the service instead, and only the board's indexes are needed.
constexpr const char* kPostgresqlTaskIndexes = R"sql(
CREATE INDEX tasks_by_user_status ON tasks(user_id, status);
CREATE INDEX tasks_by_urgency ON tasks(user_id,
  (CASE priority WHEN 'urgent' THEN 0 WHEN 'high' THEN 1 WHEN 'medium' THEN 2 WHEN 'low' THEN 3 ELSE 4 END),
  (due_date IS NULL), due_date);
)sql";

// Every user's revision: a number that every write to the user's records raises, in the same
// transaction, so an unchanged listing can be recognised before it is read. Triggers keep it,
// so no write path can forget it. Messages belong to their conversation's user.
constexpr const char* kUserRevisionsTable = R"sql(
CREATE TABLE user_revisions (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  revision INTEGER NOT NULL DEFAULT 0
);
INSERT INTO user_revisions (user_id) SELECT id FROM users;
CREATE TRIGGER users_revision_insert AFTER INSERT ON users BEGIN
  INSERT INTO user_revisions (user_id) VALUES (new.id);
END;
CREATE TRIGGER users_revision_update AFTER UPDATE ON users BEGIN
  UPDATE user_revisions SET revision = revision + 1 WHERE user_id = new.id;
END;
CREATE TRIGGER messages_revision_insert AFTER INSERT ON messages BEGIN
  UPDATE user_revisions SET revision = revision + 1
  WHERE user_id = (SELECT user_id FROM conversations WHERE id = new.conversation_id);
END;
CREATE TRIGGER messages_revision_update AFTER UPDATE ON messages BEGIN
  UPDATE user_revisions SET revision = revision + 1
  WHERE user_id IN (SELECT user_id FROM conversations WHERE id IN (old.conversation_id, new.conversation_id));
END;
CREATE TRIGGER messages_revision_delete AFTER DELETE ON messages BEGIN
  UPDATE user_revisions SET revision = revision + 1
  WHERE user_id = (SELECT user_id FROM conversations WHERE id = old.conversation_id);
END;
)sql";

// SQLite has no trigger functions: each table with a user_id column gets one trigger per kind of
// write, raising the revision of the owners of the rows it touched.
std::string sqlite_user_revisions() {
    static constexpr std::array kOwnedTables{
        "task_columns",        "tasks",         "collections", "notes",
        "knowledge_documents", "conversations", "settings",    "integrations"};
    static constexpr std::array<std::array<const char*, 3>, 3> kWrites{{
        {"insert", "INSERT", "= new.user_id"},
        {"update", "UPDATE", "IN (old.user_id, new.user_id)"},
        {"delete", "DELETE", "= old.user_id"},
    }};
    std::string sql = kUserRevisionsTable;
    for (const std::string table : kOwnedTables) {
        for (const auto& [name, event, owners] : kWrites) {
            sql += "CREATE TRIGGER " + table + "_revision_" + name + " AFTER " + event + " ON " + table +
                   " BEGIN\n  UPDATE user_revisions SET revision = revision + 1 WHERE user_id " + owners +
                   ";\nEND;\n";
        }
    }
    return sql;
}

const std::string kUserRevisions = sqlite_user_revisions();

// The same for PostgreSQL, for the store that keeps many instances' records in one database.
constexpr const char* kUserRevisionsPostgresql = R"sql(
CREATE TABLE user_revisions (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  revision BIGINT NOT NULL DEFAULT 0
);
INSERT INTO user_revisions (user_id) SELECT id FROM users;

CREATE FUNCTION raise_revision_of(owner_id TEXT) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  UPDATE user_revisions SET revision = revision + 1 WHERE user_id = owner_id;
END $$;

CREATE FUNCTION start_user_revision() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO user_revisions (user_id) VALUES (NEW.id);
  ELSE
    PERFORM raise_revision_of(NEW.id);
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER users_revision AFTER INSERT OR UPDATE ON users
  FOR EACH ROW EXECUTE FUNCTION start_user_revision();

-- For tables with a user_id column.
CREATE FUNCTION raise_user_revision() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN PERFORM raise_revision_of(OLD.user_id); END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.user_id IS DISTINCT FROM OLD.user_id) THEN
    PERFORM raise_revision_of(NEW.user_id);
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER task_columns_revision AFTER INSERT OR UPDATE OR DELETE ON task_columns
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER tasks_revision AFTER INSERT OR UPDATE OR DELETE ON tasks
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER collections_revision AFTER INSERT OR UPDATE OR DELETE ON collections
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER notes_revision AFTER INSERT OR UPDATE OR DELETE ON notes
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER knowledge_documents_revision AFTER INSERT OR UPDATE OR DELETE ON knowledge_documents
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER conversations_revision AFTER INSERT OR UPDATE OR DELETE ON conversations
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER settings_revision AFTER INSERT OR UPDATE OR DELETE ON settings
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();
CREATE TRIGGER integrations_revision AFTER INSERT OR UPDATE OR DELETE ON integrations
  FOR EACH ROW EXECUTE FUNCTION raise_user_revision();

CREATE FUNCTION raise_conversation_owner_revision() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM raise_revision_of(user_id) FROM conversations WHERE id = OLD.conversation_id;
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.conversation_id IS DISTINCT FROM OLD.conversation_id) THEN
    PERFORM raise_revision_of(user_id) FROM conversations WHERE id = NEW.conversation_id;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER messages_revision AFTER INSERT OR UPDATE OR DELETE ON messages
  FOR EACH ROW EXECUTE FUNCTION raise_conversation_owner_revision();
)sql";

// Every record the windows show carries its own revision, and every change of one is written to
// the change log in the same transaction, so that a change is published exactly when it commits.
// Repositories raise `revision` as part of each change; the triggers publish inserts, deletes and
// updates that raised it (position shifts of a record's neighbours raise nothing and publish
// nothing). Views of a document are not changes of it.
constexpr const char* kRecordRevisions = R"sql(
ALTER TABLE task_columns ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE tasks ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE collections ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE notes ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE knowledge_documents ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE conversations ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
ALTER TABLE settings ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
-- The highest event id ever purged: a reader resuming from below it may have missed events.
CREATE TABLE change_log (purged_through INTEGER NOT NULL);
INSERT INTO change_log (purged_through) VALUES (0);
)sql";

// The tables whose changes are published, with the kind the events name them by.
struct PublishedTable {
    const char* table;
    const char* kind;
    const char* record_id;  // the column, or a fixed text for the one-row-per-user table
};
constexpr std::array<PublishedTable, 7> kPublishedTables{{
    {"task_columns", "column", "id"},
    {"tasks", "task", "id"},
    {"collections", "collection", "id"},
    {"notes", "note", "id"},
    {"knowledge_documents", "document", "id"},
    {"conversations", "conversation", "id"},
    {"settings", "settings", "'settings'"},
}};

// Every write adds a row, so the table is kept lean: no index but its key. Readers look past an
// id, a short range of the key; the purge keeps the newest row, so ids are never used twice.
std::string sqlite_change_log() {
    std::string sql = R"sql(
CREATE TABLE change_events (
  id INTEGER PRIMARY KEY,
  user_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  record_id TEXT NOT NULL,
  op TEXT NOT NULL,
  revision INTEGER NOT NULL
);
)sql";
    for (const auto& [table, kind, record_id] : kPublishedTables) {
        const std::string t = table, k = kind, r = record_id;
        auto insert = [&](const char* row, const char* op, const std::string& revision) {
            std::string id = r == "id" ? std::string(row) + ".id" : r;
            return "  INSERT INTO change_events (user_id, kind, record_id, op, revision) VALUES (" +
                   std::string(row) + ".user_id, '" + k + "', " + id + ", '" + op + "', " + revision + ");\n";
        };
        sql += "CREATE TRIGGER " + t + "_published_insert AFTER INSERT ON " + t + " BEGIN\n" +
               insert("new", "created", "new.revision") + "END;\n";
        sql += "CREATE TRIGGER " + t + "_published_update AFTER UPDATE OF revision ON " + t +
               " WHEN new.revision <> old.revision BEGIN\n" + insert("new", "updated", "new.revision") +
               "END;\n";
        sql += "CREATE TRIGGER " + t + "_published_delete AFTER DELETE ON " + t + " BEGIN\n" +
               insert("old", "deleted", "old.revision + 1") + "END;\n";
    }
    return sql;
}

const std::string kChangeLogSqlite = sqlite_change_log();

// On PostgreSQL each change is also announced on the channel every instance listens on, with the
// event itself as the payload: ids from a sequence are not committed in order, so the listeners
// take the events as announced rather than reading the table past an id.
constexpr const char* kChangeLogPostgresqlFunctions = R"sql(
CREATE TABLE change_events (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  user_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  record_id TEXT NOT NULL,
  op TEXT NOT NULL,
  revision BIGINT NOT NULL
);

CREATE FUNCTION record_change(owner TEXT, record_kind TEXT, record TEXT, change TEXT, record_revision BIGINT)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  event_id BIGINT;
BEGIN
  INSERT INTO change_events (user_id, kind, record_id, op, revision)
    VALUES (owner, record_kind, record, change, record_revision)
    RETURNING id INTO event_id;
  PERFORM pg_notify('wexly_changes', json_build_object('event', event_id, 'user_id', owner,
    'kind', record_kind, 'id', record, 'op', change, 'revision', record_revision)::TEXT);
END $$;

-- TG_ARGV[0] is the kind; TG_ARGV[1], when given, a fixed record id for tables without an id column.
CREATE FUNCTION publish_change() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  record_id TEXT;
BEGIN
  IF TG_NARGS > 1 THEN
    record_id := TG_ARGV[1];
  ELSIF TG_OP = 'DELETE' THEN
    record_id := OLD.id;
  ELSE
    record_id := NEW.id;
  END IF;
  IF TG_OP = 'INSERT' THEN
    PERFORM record_change(NEW.user_id, TG_ARGV[0], record_id, 'created', NEW.revision);
  ELSIF TG_OP = 'DELETE' THEN
    PERFORM record_change(OLD.user_id, TG_ARGV[0], record_id, 'deleted', OLD.revision + 1);
  ELSIF NEW.revision <> OLD.revision THEN
    PERFORM record_change(NEW.user_id, TG_ARGV[0], record_id, 'updated', NEW.revision);
  END IF;
  RETURN NULL;
END $$;
)sql";

std::string postgresql_change_log() {
    std::string sql = kChangeLogPostgresqlFunctions;
    for (const auto& [table, kind, record_id] : kPublishedTables) {
        std::string arguments = "'" + std::string(kind) + "'";
        if (std::string_view(record_id) != "id") arguments += ", " + std::string(record_id);
        sql += "CREATE TRIGGER " + std::string(table) + "_published AFTER INSERT OR UPDATE OR DELETE ON " +
               table + " FOR EACH ROW EXECUTE FUNCTION publish_change(" + arguments + ");\n";
    }
    return sql;
}

const std::string kChangeLogPostgresql = postgresql_change_log();

// Deleted records wait in the trash, copied whole (`contents` is JSON), so that their own tables
// hold only live records. A note's earlier versions live apart from the note, so that they stay
// while the note is in the trash.
constexpr const char* kTrashAndHistory = R"sql(
CREATE TABLE trash (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  record_id TEXT NOT NULL,
  title TEXT NOT NULL,
  deleted_at TEXT NOT NULL,
  contents TEXT NOT NULL,
  PRIMARY KEY (user_id, kind, record_id)
);
CREATE INDEX trash_by_age ON trash(deleted_at);
CREATE INDEX trash_by_user ON trash(user_id, deleted_at);

CREATE TABLE note_versions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  note_id TEXT NOT NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX note_versions_by_note ON note_versions(user_id, note_id, created_at);
)sql";

// One schema version: what both stores run, then what only one of them does.
struct Step {
    const char* both;
    const char* sqlite_only;
    const char* postgresql_only;
};

const std::array<Step, 7> kSteps{{
    {kInitialSchema, nullptr, kPostgresqlCompatibility},
    {kFailureAddresses, nullptr, nullptr},
    {kTaskProgress, nullptr, nullptr},
    {nullptr, kSearchIndexes, kPostgresqlTaskIndexes},
    {nullptr, kUserRevisions.c_str(), kUserRevisionsPostgresql},
    {kRecordRevisions, kChangeLogSqlite.c_str(), kChangeLogPostgresql.c_str()},
    {kTrashAndHistory, nullptr, nullptr},
}};

// The shared steps' column types as PostgreSQL spells them: SQLite's INTEGER holds 64 bits.
std::string postgresql_types(std::string sql) {
    static const std::regex integer(R"(\bINTEGER\b)"), real(R"(\bREAL\b)");
    return std::regex_replace(std::regex_replace(sql, integer, "BIGINT"), real, "DOUBLE PRECISION");
}

void apply(Connection& connection, const Step& step) {
    const bool postgresql = connection.kind() == StoreKind::postgresql;
    if (step.both) connection.exec(postgresql ? postgresql_types(step.both).c_str() : step.both);
    if (const char* own = postgresql ? step.postgresql_only : step.sqlite_only) connection.exec(own);
}

// Two PostgreSQL instances starting together take turns, so the second finds the schema done.
// A session-level lock, held across the steps' own transactions.
class MigrationTurn {
public:
    explicit MigrationTurn(Connection& connection) : connection_(connection) {
        if (connection_.kind() == StoreKind::postgresql)
            connection_.exec("SELECT pg_advisory_lock(2026121700)");
    }
    ~MigrationTurn() {
        if (connection_.kind() != StoreKind::postgresql) return;
        try {
            connection_.exec("SELECT pg_advisory_unlock(2026121700)");
        } catch (const std::exception&) {
            // The session's end releases it.
        }
    }
    MigrationTurn(const MigrationTurn&) = delete;
    MigrationTurn& operator=(const MigrationTurn&) = delete;

private:
    Connection& connection_;
};

}  // namespace

int schema_version(Connection& connection) {
    auto stmt = connection.prepare("SELECT version FROM schema_version");
    return stmt.step() ? static_cast<int>(stmt.integer(0)) : 0;
}

void migrate(Connection& connection) {
    MigrationTurn turn(connection);
    connection.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    {
        Transaction seed(connection);
        bool empty = false;
        {
            auto count = connection.prepare("SELECT COUNT(*) FROM schema_version");
            empty = count.step() && count.integer(0) == 0;
        }
        if (empty) connection.prepare("INSERT INTO schema_version (version) VALUES (0)").run();
        seed.commit();
    }
    int current = schema_version(connection);
    if (current > static_cast<int>(kSteps.size()))
        throw DatabaseError("the database was written by a newer version of wexly-service (schema " +
                            std::to_string(current) + ")");
    for (int version = current; version < static_cast<int>(kSteps.size()); ++version) {
        Transaction step(connection);
        apply(connection, kSteps[version]);
        connection.prepare("UPDATE schema_version SET version = ?").bind_all(version + 1).run();
        step.commit();
    }
}

}  // namespace wexly
