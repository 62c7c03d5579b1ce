// RAII access to the SQLite file: a small pool of connections, cached prepared statements,
// and transactions that roll back unless committed.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wexly {

class Connection;

// A prepared statement borrowed from its connection's cache; reset and handed back on destruction.
// Parameters and columns are 0-based here (bind(0, ...) is the first "?").
class Statement {
public:
    Statement(Connection& owner, std::string sql, sqlite3_stmt* stmt);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, std::nullptr_t);
    Statement& bind(int index, const std::optional<std::string>& value);

    // Binds every argument in order, starting at the first parameter.
    template <typename... Args>
    Statement& bind_all(const Args&... args) {
        int index = 0;
        (bind(index++, args), ...);
        return *this;
    }

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    bool is_null(int column) const;
    std::string text(int column) const;
    std::string_view text_view(int column) const;
    std::optional<std::string> optional_text(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;

private:
    Connection& owner_;
    std::string sql_;
    sqlite3_stmt* stmt_;
};

class Connection {
public:
    // `writers` is shared by every connection to the file: transactions take it so writers queue
    // in order instead of polling SQLite's lock.
    Connection(const std::filesystem::path& path, std::mutex& writers);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Statements are compiled once per connection and reused.
    Statement prepare(const std::string& sql);
    void exec(const char* sql);
    int changes() const;
    sqlite3* handle() const { return db_; }

private:
    friend class Statement;
    void give_back(std::string sql, sqlite3_stmt* stmt);

    friend class Transaction;
    sqlite3* db_ = nullptr;
    std::mutex& writers_;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// BEGIN IMMEDIATE on construction so writers queue at the start instead of failing mid-way.
// Inside an open transaction it joins it: the outermost one decides commit or rollback.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    std::unique_lock<std::mutex> writer_turn_;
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
};

class Database {
public:
    Database(std::filesystem::path path, std::size_t max_connections);
    ConnectionLease acquire();
    const std::filesystem::path& path() const { return path_; }

private:
    friend class ConnectionLease;
    void release(std::unique_ptr<Connection> connection);

    std::filesystem::path path_;
    std::size_t max_connections_;
    std::size_t open_ = 0;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex mutex_;
    std::mutex writers_;
    std::condition_variable available_;
};

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace wexly
