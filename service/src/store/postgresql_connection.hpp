// The PostgreSQL store through libpq: named prepared statements, text parameters and results,
// writers of one scope queued across every instance on a transaction-level advisory lock.
#pragma once

#include "store/database.hpp"

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace wexly {

class PostgresqlConnection : public Connection {
public:
    // `url` is a libpq connection URL; it may hold a password, so it is never logged or shown.
    explicit PostgresqlConnection(const std::string& url);
    ~PostgresqlConnection() override;

    void exec(const char* sql) override;
    int changes() const override { return changes_; }
    StoreKind kind() const override { return StoreKind::postgresql; }
    bool broken() override;

    // Runs a prepared statement; the result is the caller's to clear. Throws on failure.
    PGresult* run_prepared(const std::string& name, const std::vector<const char*>& values,
                           const std::vector<int>& lengths);

private:
    std::unique_ptr<StatementCore> compile(const std::string& sql) override;
    bool in_transaction() const override;
    void begin(std::string_view scope) override;
    void commit() override;
    void rollback() noexcept override;

    // Checks a result; on failure clears it and throws, unavailable when the server is gone.
    PGresult* checked(PGresult* result, const char* what);
    void count_changes(const PGresult* result);

    PGconn* conn_ = nullptr;
    int changes_ = 0;
    int statements_ = 0;
    bool broken_ = false;
};

}  // namespace wexly
