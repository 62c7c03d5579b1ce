// SQLite statements and transactions.
#include "store/sqlite_connection.hpp"

#include "store/case_fold.hpp"

#include <chrono>
#include <thread>

namespace wexly {

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must run before anything
// else uses `db`. The handle is null when SQLite could not allocate one.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// SQLite's built-in busy timeout backs off to sleeps of 100 ms, which turns a short queue of
// writers into long tail latencies; short fixed waits (for up to 5 s) keep them moving.
int wait_briefly_when_busy(void*, int attempts) {
    // 25,000 waits of 200 µs make 5 s. Returning 0 then makes SQLite give up with SQLITE_BUSY,
    // while 1 makes it try the lock again.
    constexpr int kMaxAttempts = 5000 * 5;  // 200 µs each
    if (attempts >= kMaxAttempts) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

// Owns its sqlite3_stmt and borrows the connection, which it needs for error texts. Indexes start
// at 0 for parameters and columns alike; SQLite numbers parameters from 1, hence the + 1 in each
// bind.
class SqliteStatement : public StatementCore {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may go away
    // before step().
    void bind_text(int index, std::string_view value) override {
        check(sqlite3_bind_text(stmt_, index + 1, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
    }
    void bind_integer(int index, std::int64_t value) override {
        check(sqlite3_bind_int64(stmt_, index + 1, value));
    }
    void bind_real(int index, double value) override { check(sqlite3_bind_double(stmt_, index + 1, value)); }
    void bind_null(int index) override { check(sqlite3_bind_null(stmt_, index + 1)); }

    bool step() override {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "step");
    }

    bool is_null(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // The view points into SQLite's own memory and ends with the next step, reset or finalize. The
    // text is fetched before its size, so that the byte count is that of the UTF-8 form. NULL
    // comes back as an empty view, so only is_null() tells it from an empty text.
    std::string_view text_view(int column) const override {
        auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (!data) return {};
        return {data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
    }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }
    int column_count() const override { return sqlite3_column_count(stmt_); }
    std::string_view column_name(int column) const override { return sqlite3_column_name(stmt_, column); }

    // sqlite3_reset leaves the bindings in place; clearing them keeps one use's values from
    // reaching the next, where an unbound parameter is NULL.
    void reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& path, std::mutex& writers)
    : writers_(writers) {
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use one
    // connection at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is copied from
        // it first, then it is closed here, because the destructor does not run when a constructor
        // throws.
        std::string message =
            "cannot open database " + path.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "");
        sqlite3_close(db_);
        throw DatabaseError(message);
    }
    sqlite3_busy_handler(db_, wait_briefly_when_busy, nullptr);
    exec("PRAGMA journal_mode=WAL");
    // Foreign keys are a per-connection setting, so every open has to turn them on.
    exec("PRAGMA foreign_keys=ON");
    // In WAL mode NORMAL syncs at checkpoints instead of at each commit: a power cut may lose the
    // latest commits but leaves the file consistent.
    exec("PRAGMA synchronous=NORMAL");
    if (register_fold_case(db_) != SQLITE_OK) fail(db_, "register fold_case");
}

SqliteConnection::~SqliteConnection() {
    // Statements have to be finalized first: sqlite3_close refuses with SQLITE_BUSY while one is
    // left.
    drop_statements();
    sqlite3_close(db_);
}

std::unique_ptr<StatementCore> SqliteConnection::compile(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
    return std::make_unique<SqliteStatement>(db_, stmt);
}

void SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated this text, so it is copied and freed before the throw.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string("exec: ") + message);
    }
}

int SqliteConnection::changes() const { return sqlite3_changes(db_); }

// Counts the rows that triggers wrote too, so a change's entry in the change log is seen.
std::int64_t SqliteConnection::rows_written() const { return sqlite3_total_changes64(db_); }

bool SqliteConnection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

// One file has one writer at a time whatever the scope: BEGIN IMMEDIATE after our own queue.
void SqliteConnection::begin(std::string_view) {
    // The mutex comes before SQLite's lock, and stays held until commit or rollback. If BEGIN
    // fails there is no transaction to end, so the turn is given up here or later writers would
    // wait forever.
    writer_turn_ = std::unique_lock(writers_);
    try {
        exec("BEGIN IMMEDIATE");
    } catch (...) {
        writer_turn_.unlock();
        throw;
    }
}

void SqliteConnection::commit() {
    // When COMMIT throws, the turn is kept, and rollback() is what passes it on.
    exec("COMMIT");
    if (writer_turn_.owns_lock()) writer_turn_.unlock();
}

void SqliteConnection::rollback() noexcept {
    try {
        exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more can be done here; SQLite rolls back on close anyway.
    }
    if (writer_turn_.owns_lock()) writer_turn_.unlock();
}

}  // namespace wexly
