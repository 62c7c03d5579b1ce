// RAII access to the store, SQLite or PostgreSQL: a pool of connections, cached prepared
// statements, and transactions that roll back unless committed. The repositories write one SQL
// text (with "?" or "?N" parameters); each store's connection makes of it what its engine needs.
#pragma once

#include "errors.hpp"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wexly {

enum class StoreKind { sqlite, postgresql };

// "LIMIT ?" for every row on both stores (PostgreSQL refuses SQLite's -1).
inline constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database cannot be reached or went away mid-request: the request answers 503 and the pool
// opens a new connection for the next one. `reason` is for the log only.
class DatabaseUnavailable : public ApiError {
public:
    explicit DatabaseUnavailable(std::string reason)
        : ApiError(503, "Service temporarily unavailable"), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// One compiled statement of one store. Parameters and columns are 0-based.
class StatementCore {
public:
    virtual ~StatementCore() = default;
    virtual void bind_text(int index, std::string_view value) = 0;
    virtual void bind_integer(int index, std::int64_t value) = 0;
    virtual void bind_real(int index, double value) = 0;
    virtual void bind_null(int index) = 0;
    virtual bool step() = 0;
    virtual bool is_null(int column) const = 0;
    virtual std::string_view text_view(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // The result's columns; known once the statement has been stepped.
    virtual int column_count() const = 0;
    virtual std::string_view column_name(int column) const = 0;
    // Forgets bindings and results so the statement can be used again.
    virtual void reset() = 0;
};

class Connection;

// A prepared statement borrowed from its connection's cache; reset and handed back on destruction.
// Parameters and columns are 0-based here (bind(0, ...) is the first "?").
class Statement {
public:
    Statement(Connection& owner, std::string sql, std::unique_ptr<StatementCore> core);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view value) {
        core_->bind_text(index, value);
        return *this;
    }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, std::int64_t value) {
        core_->bind_integer(index, value);
        return *this;
    }
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value) {
        core_->bind_real(index, value);
        return *this;
    }
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, std::nullptr_t) {
        core_->bind_null(index);
        return *this;
    }
    Statement& bind(int index, const std::optional<std::string>& value) {
        return value ? bind(index, std::string_view(*value)) : bind(index, nullptr);
    }

    // Binds every argument in order, starting at the first parameter.
    template <typename... Args>
    Statement& bind_all(const Args&... args) {
        int index = 0;
        (bind(index++, args), ...);
        return *this;
    }

    // Advances to the next row; false when the statement is done.
    bool step() { return core_->step(); }
    // Runs a statement that returns no rows.
    void run() {
        while (step()) {
        }
    }

    bool is_null(int column) const { return core_->is_null(column); }
    std::string text(int column) const { return std::string(text_view(column)); }
    std::string_view text_view(int column) const { return core_->text_view(column); }
    std::optional<std::string> optional_text(int column) const;
    std::int64_t integer(int column) const { return core_->integer(column); }
    double real(int column) const { return core_->real(column); }
    int column_count() const { return core_->column_count(); }
    std::string_view column_name(int column) const { return core_->column_name(column); }

private:
    Connection& owner_;
    std::string sql_;
    std::unique_ptr<StatementCore> core_;
};

class Connection {
public:
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Statements are compiled once per connection and reused.
    Statement prepare(const std::string& sql);
    // Runs statements without parameters or rows (one or several, separated by semicolons).
    virtual void exec(const char* sql) = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int changes() const = 0;
    virtual StoreKind kind() const = 0;
    // True once the connection is known to be unusable (checked without waiting); the pool then
    // closes it.
    virtual bool broken() { return false; }
    // Frees what the connection caches and can read again (pages of the file), while it is idle.
    virtual void release_memory() {}
    // Rows written through this connection so far, where the store counts them (0 where not).
    virtual std::int64_t rows_written() const { return 0; }

protected:
    Connection() = default;
    virtual std::unique_ptr<StatementCore> compile(const std::string& sql) = 0;
    // Closes the cached statements; a store calls it before closing its own handle.
    void drop_statements() { cache_.clear(); }

    friend class Transaction;
    virtual bool in_transaction() const = 0;
    // Starts a writing transaction that other writers of the same `scope` (one user's records,
    // say; empty for "everything") wait for.
    virtual void begin(std::string_view scope) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

private:
    friend class Statement;
    void give_back(std::string sql, std::unique_ptr<StatementCore> core);

    std::unordered_map<std::string, std::unique_ptr<StatementCore>> cache_;
};

// Begins on construction so writers queue at the start instead of failing mid-way. Inside an open
// transaction it joins it: the outermost one decides commit or rollback. `scope` names what the
// transaction changes (the owner's id) so that writers of other owners need not wait.
class Transaction {
public:
    explicit Transaction(Connection& connection, std::string_view scope = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool owner_ = false;
    bool done_ = false;
};

class Database;

// A connection borrowed from the pool for the length of one request step. Do not hold one
// across a long-lived stream: the pool is sized for the worker threads.
class ConnectionLease {
public:
    ConnectionLease(Database& pool, std::unique_ptr<Connection> connection);
    ~ConnectionLease();
    ConnectionLease(ConnectionLease&&) noexcept = default;
    ConnectionLease& operator=(ConnectionLease&&) = delete;
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

private:
    Database* pool_;
    std::unique_ptr<Connection> connection_;
    std::int64_t rows_written_at_start_ = 0;
};

// Where the records live: a SQLite file, or a PostgreSQL server named by a libpq URL.
struct StoreLocation {
    std::filesystem::path sqlite_path;
    std::string postgresql_url;  // empty for SQLite

    StoreKind kind() const { return postgresql_url.empty() ? StoreKind::sqlite : StoreKind::postgresql; }
};

class Database {
public:
    Database(StoreLocation location, std::size_t max_connections);
    Database(std::filesystem::path sqlite_path, std::size_t max_connections)
        : Database(StoreLocation{std::move(sqlite_path), {}}, max_connections) {}
    ConnectionLease acquire();
    const StoreLocation& location() const { return location_; }
    StoreKind kind() const { return location_.kind(); }
    // Lets the idle connections free their caches: a crowd warms the caches of many connections,
    // of which a quiet service uses few.
    void release_idle_memory();
    // Called, on the writer's thread, after a borrowed connection that wrote rows is given back
    // (its transactions ended by then). Set before the pool is shared.
    void on_rows_written(std::function<void()> listener) { rows_written_ = std::move(listener); }

private:
    friend class ConnectionLease;
    std::unique_ptr<Connection> open();
    void release(std::unique_ptr<Connection> connection);
    void note_reachable(bool reachable, const std::string& reason);

    StoreLocation location_;
    std::size_t max_connections_;
    std::size_t open_ = 0;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex mutex_;
    std::mutex writers_;  // SQLite's writers queue here
    std::condition_variable available_;
    bool down_ = false;
    std::function<void()> rows_written_;
};

}  // namespace wexly
