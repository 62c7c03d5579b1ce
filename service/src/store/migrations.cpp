// The schema, as a list of forward steps. Never edit a step that has shipped; append a new one.
#include "store/migrations.hpp"

#include <array>
#include <string>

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

constexpr std::array kSteps{kInitialSchema, kFailureAddresses, kTaskProgress};

}  // namespace

int schema_version(Connection& connection) {
    auto stmt = connection.prepare("SELECT version FROM schema_version");
    return stmt.step() ? static_cast<int>(stmt.integer(0)) : 0;
}

void migrate(Connection& connection) {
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
        connection.exec(kSteps[version]);
        connection.prepare("UPDATE schema_version SET version = ?").bind_all(version + 1).run();
        step.commit();
    }
}

}  // namespace wexly
