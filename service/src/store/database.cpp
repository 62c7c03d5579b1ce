// SQLite connection pool, statement cache and transactions.
#include "store/database.hpp"

#include "store/case_fold.hpp"

#include <chrono>
#include <thread>
#include <utility>

namespace wexly {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// SQLite's built-in busy timeout backs off to sleeps of 100 ms, which turns a short queue of
// writers into long tail latencies; short fixed waits (for up to 5 s) keep them moving.
int wait_briefly_when_busy(void*, int attempts) {
    constexpr int kMaxAttempts = 5000 * 5;  // 200 µs each
    if (attempts >= kMaxAttempts) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

}  // namespace

Statement::Statement(Connection& owner, std::string sql, sqlite3_stmt* stmt)
    : owner_(owner), sql_(std::move(sql)), stmt_(stmt) {}

Statement::~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    owner_.give_back(std::move(sql_), stmt_);
}

Statement& Statement::bind(int index, std::string_view value) {
    if (sqlite3_bind_text(stmt_, index + 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(owner_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index + 1, value) != SQLITE_OK) fail(owner_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index + 1, value) != SQLITE_OK) fail(owner_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index + 1) != SQLITE_OK) fail(owner_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view(*value)) : bind(index, nullptr);
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(owner_.handle(), "step");
}

void Statement::run() {
    while (step()) {
    }
}

bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string_view Statement::text_view(int column) const {
    auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data) return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::string Statement::text(int column) const { return std::string(text_view(column)); }

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

Connection::Connection(const std::filesystem::path& path, std::mutex& writers) : writers_(writers) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message =
            "cannot open database " + path.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "");
        sqlite3_close(db_);
        throw DatabaseError(message);
    }
    sqlite3_busy_handler(db_, wait_briefly_when_busy, nullptr);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA foreign_keys=ON");
    exec("PRAGMA synchronous=NORMAL");
    if (register_fold_case(db_) != SQLITE_OK) fail(db_, "register fold_case");
}

Connection::~Connection() {
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

Statement Connection::prepare(const std::string& sql) {
    if (auto found = cache_.find(sql); found != cache_.end()) {
        sqlite3_stmt* stmt = found->second;
        cache_.erase(found);
        return Statement(*this, sql, stmt);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
    return Statement(*this, sql, stmt);
}

void Connection::give_back(std::string sql, sqlite3_stmt* stmt) {
    // A statement used twice at once was compiled twice; keep one copy.
    if (!cache_.emplace(std::move(sql), stmt).second) sqlite3_finalize(stmt);
}

void Connection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string("exec: ") + message);
    }
}

int Connection::changes() const { return sqlite3_changes(db_); }

Transaction::Transaction(Connection& connection) : connection_(connection) {
    owner_ = sqlite3_get_autocommit(connection_.handle()) != 0;
    if (!owner_) return;
    writer_turn_ = std::unique_lock(connection_.writers_);
    connection_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (done_ || !owner_) return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more can be done from a destructor; SQLite rolls back on close anyway.
    }
}

void Transaction::commit() {
    if (owner_) connection_.exec("COMMIT");
    done_ = true;
    if (writer_turn_.owns_lock()) writer_turn_.unlock();
}

ConnectionLease::ConnectionLease(Database& pool, std::unique_ptr<Connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionLease::~ConnectionLease() {
    if (connection_) pool_->release(std::move(connection_));
}

Database::Database(std::filesystem::path path, std::size_t max_connections)
    : path_(std::move(path)), max_connections_(max_connections < 1 ? 1 : max_connections) {
    // Open one connection now so a bad path fails at start, not on the first request.
    release(std::make_unique<Connection>(path_, writers_));
    open_ = 1;
}

ConnectionLease Database::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < max_connections_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return ConnectionLease(*this, std::move(connection));
    }
    ++open_;
    lock.unlock();
    try {
        return ConnectionLease(*this, std::make_unique<Connection>(path_, writers_));
    } catch (...) {
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    }
}

void Database::release(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

}  // namespace wexly
