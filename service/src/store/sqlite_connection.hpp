// The SQLite store: one file, writers queued in this process on a shared mutex.
#pragma once

#include "store/database.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

namespace wexly {

class SqliteConnection : public Connection {
public:
    // `writers` is shared by every connection to the file: transactions take it so writers queue
    // in order instead of polling SQLite's lock.
    SqliteConnection(const std::filesystem::path& path, std::mutex& writers);
    ~SqliteConnection() override;

    void exec(const char* sql) override;
    int changes() const override;
    std::int64_t rows_written() const override;
    StoreKind kind() const override { return StoreKind::sqlite; }
    sqlite3* handle() const { return db_; }
    void release_memory() override { sqlite3_db_release_memory(db_); }

private:
    std::unique_ptr<StatementCore> compile(const std::string& sql) override;
    bool in_transaction() const override;
    void begin(std::string_view scope) override;
    void commit() override;
    void rollback() noexcept override;

    sqlite3* db_ = nullptr;
    std::mutex& writers_;
    std::unique_lock<std::mutex> writer_turn_;
};

}  // namespace wexly
