// The store-independent half: statement cache, transactions and the connection pool.
#include "store/database.hpp"

#include "http/request_log.hpp"
#include "store/postgresql_connection.hpp"
#include "store/sqlite_connection.hpp"

#include <utility>

namespace wexly {

Statement::Statement(Connection& owner, std::string sql, std::unique_ptr<StatementCore> core)
    : owner_(owner), sql_(std::move(sql)), core_(std::move(core)) {}

Statement::~Statement() {
    core_->reset();
    owner_.give_back(std::move(sql_), std::move(core_));
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column)) return std::nullopt;
    return text(column);
}

Statement Connection::prepare(const std::string& sql) {
    if (auto found = cache_.find(sql); found != cache_.end()) {
        auto core = std::move(found->second);
        cache_.erase(found);
        return Statement(*this, sql, std::move(core));
    }
    return Statement(*this, sql, compile(sql));
}

void Connection::give_back(std::string sql, std::unique_ptr<StatementCore> core) {
    // A statement used twice at once was compiled twice; keep one copy.
    cache_.emplace(std::move(sql), std::move(core));
}

Transaction::Transaction(Connection& connection, std::string_view scope) : connection_(connection) {
    owner_ = !connection_.in_transaction();
    if (owner_) connection_.begin(scope);
}

Transaction::~Transaction() {
    if (!done_ && owner_) connection_.rollback();
}

void Transaction::commit() {
    if (owner_) connection_.commit();
    done_ = true;
}

ConnectionLease::ConnectionLease(Database& pool, std::unique_ptr<Connection> connection)
    : pool_(&pool), connection_(std::move(connection)), rows_written_at_start_(connection_->rows_written()) {}

ConnectionLease::~ConnectionLease() {
    if (!connection_) return;
    const bool wrote = connection_->rows_written() != rows_written_at_start_;
    pool_->release(std::move(connection_));
    if (wrote && pool_->rows_written_) pool_->rows_written_();
}

Database::Database(StoreLocation location, std::size_t max_connections)
    : location_(std::move(location)), max_connections_(max_connections < 1 ? 1 : max_connections) {
    // Open one connection now so a bad path or an unreachable server fails at start, not on the
    // first request.
    try {
        idle_.push_back(open());
    } catch (const DatabaseUnavailable& unreachable) {
        throw DatabaseError(unreachable.reason());
    }
    open_ = 1;
}

std::unique_ptr<Connection> Database::open() {
    if (kind() == StoreKind::sqlite)
        return std::make_unique<SqliteConnection>(location_.sqlite_path, writers_);
    return std::make_unique<PostgresqlConnection>(location_.postgresql_url);
}

ConnectionLease Database::acquire() {
    std::vector<std::unique_ptr<Connection>> closing;  // closed once the lock is released
    std::unique_lock lock(mutex_);
    for (;;) {
        available_.wait(lock, [&] { return !idle_.empty() || open_ < max_connections_; });
        if (idle_.empty()) break;
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        if (!connection->broken()) return ConnectionLease(*this, std::move(connection));
        --open_;
        closing.push_back(std::move(connection));
    }
    ++open_;
    lock.unlock();
    try {
        auto connection = open();
        note_reachable(true, {});
        return ConnectionLease(*this, std::move(connection));
    } catch (const DatabaseUnavailable& unreachable) {
        note_reachable(false, unreachable.reason());
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    } catch (...) {
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
        throw;
    }
}

void Database::release(std::unique_ptr<Connection> connection) {
    std::vector<std::unique_ptr<Connection>> closing;
    {
        std::lock_guard lock(mutex_);
        if (!connection->broken()) {
            idle_.push_back(std::move(connection));
        } else {
            // The server went away: the idle connections were cut too. Close them all, so the
            // next requests open fresh ones instead of each failing on a dead one.
            closing.push_back(std::move(connection));
            for (auto& idle : idle_) closing.push_back(std::move(idle));
            open_ -= closing.size();
            idle_.clear();
        }
    }
    if (!closing.empty()) note_reachable(false, "the connection to the database was lost");
    available_.notify_all();
}

void Database::release_idle_memory() {
    std::lock_guard lock(mutex_);
    for (auto& connection : idle_) connection->release_memory();
}

// Logs the changes only, so a server that is down for a while writes two lines, not one per request.
void Database::note_reachable(bool reachable, const std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        if (down_ == !reachable) return;
        down_ = !reachable;
    }
    log_event(reachable ? "the database is reachable again" : "the database is unavailable: " + reason);
}

}  // namespace wexly
