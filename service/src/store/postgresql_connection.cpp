// PostgreSQL statements and transactions.
#include "store/postgresql_connection.hpp"

#include "store/numbered_parameters.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace wexly {

namespace {

// A null message becomes empty text. libpq ends its error messages with a newline, which would
// otherwise land in the middle of the composed text.
std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Errors that say the server is not there for now (connection lost, shutting down, starting up,
// out of connections) or that the same request may pass when tried again.
bool temporary(std::string_view sqlstate) {
    // The two full codes are a serialization failure and a deadlock, where the server gave up this
    // transaction but the connection still works.
    return sqlstate.starts_with("08") || sqlstate.starts_with("57P") || sqlstate.starts_with("53") ||
           sqlstate == "40001" || sqlstate == "40P01";
}

// Replaces libpq's default processor, which prints notices to stderr.
void ignore_notice(void*, const char*) {}

// Collects bound values as text until the first step, which runs the query and holds the complete
// result; later steps only move row_ through it. It keeps a reference to its connection and so
// must not outlive it.
class PostgresqlStatement : public StatementCore {
public:
    PostgresqlStatement(PostgresqlConnection& owner, std::string name)
        : owner_(owner), name_(std::move(name)) {}
    ~PostgresqlStatement() override { PQclear(result_); }

    void bind_text(int index, std::string_view value) override {
        // PostgreSQL's text cannot hold it, and would keep only what comes before.
        if (value.find('\0') != std::string_view::npos)
            throw invalid("Texts cannot hold the NUL character (\\u0000)");
        slot(index) = std::string(value);
    }
    void bind_integer(int index, std::int64_t value) override { slot(index) = std::to_string(value); }
    void bind_real(int index, double value) override {
        // 17 significant digits bring a double back exactly, and the longest such text, about 24
        // characters, fits the buffer.
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        slot(index) = text;
    }
    void bind_null(int index) override { slot(index).reset(); }

    bool step() override {
        // Only the first step after construction or reset runs the query. If that throws, result_
        // stays null.
        if (!result_) {
            std::vector<const char*> values;
            std::vector<int> lengths;
            for (auto& value : values_) {
                // These pointers lead into values_, which must not change until run_prepared
                // returns. For text parameters libpq ignores the lengths and reads up to the
                // terminating NUL that std::string supplies.
                values.push_back(value ? value->data() : nullptr);
                lengths.push_back(value ? static_cast<int>(value->size()) : 0);
            }
            result_ = owner_.run_prepared(name_, values, lengths);
            row_ = -1;
        }
        // row_ starts at -1, so the first step lands on row 0. A command that returns no rows has
        // a count of 0 and yields false at once.
        return ++row_ < PQntuples(result_);
    }

    bool is_null(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
    std::string_view text_view(int column) const override {
        // The view points into result_ and is valid only until reset or destruction.
        return {PQgetvalue(result_, row_, column),
                static_cast<std::size_t>(PQgetlength(result_, row_, column))};
    }
    std::int64_t integer(int column) const override {
        auto text = text_view(column);
        // Stays 0 when the text does not start with a number, as with NULL, which libpq returns as
        // an empty string.
        std::int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    double real(int column) const override { return std::strtod(PQgetvalue(result_, row_, column), nullptr); }
    // Columns are known only once the query has run, so a caller has to step first, even when it
    // expects no rows.
    int column_count() const override { return result_ ? PQnfields(result_) : 0; }
    std::string_view column_name(int column) const override { return PQfname(result_, column); }

    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        // The bindings go too, so every parameter has to be bound again before the next step.
        values_.clear();
    }

private:
    std::optional<std::string>& slot(int index) {
        // Grows on demand, so parameters can be bound in any order; one skipped below the highest
        // index is sent as NULL.
        if (static_cast<std::size_t>(index) >= values_.size()) values_.resize(index + 1);
        return values_[index];
    }

    PostgresqlConnection& owner_;
    std::string name_;
    std::vector<std::optional<std::string>> values_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

}  // namespace

PostgresqlConnection::PostgresqlConnection(const std::string& url) {
    // Settings in the URL win over these defaults.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"5", "wexly-service", url.c_str(), nullptr};
    // The final 1 makes libpq expand dbname as a connection URL. As it comes last in the list, its
    // settings replace the earlier ones.
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the message. The connection is closed here because
        // the destructor does not run when a constructor throws.
        std::string reason =
            "cannot connect to PostgreSQL: " + trimmed(conn_ ? PQerrorMessage(conn_) : "out of memory");
        PQfinish(conn_);
        throw DatabaseUnavailable(reason);
    }
    PQsetNoticeProcessor(conn_, ignore_notice, nullptr);
}

PostgresqlConnection::~PostgresqlConnection() {
    drop_statements();
    PQfinish(conn_);
}

// On success the result passes back to the caller, who must clear it. A null result, which libpq
// gives when it cannot even build one, counts as a fatal error.
PGresult* PostgresqlConnection::checked(PGresult* result, const char* what) {
    auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    std::string sqlstate;
    if (const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr) sqlstate = state;
    // The primary message only: the details can quote the values of the row.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Built before PQclear, because `primary` points into the result.
    std::string message = std::string(what) + ": " + trimmed(primary ? primary : PQerrorMessage(conn_)) +
                          (sqlstate.empty() ? "" : " (" + sqlstate + ")");
    PQclear(result);
    if (PQstatus(conn_) == CONNECTION_BAD || sqlstate.starts_with("08") || sqlstate.starts_with("57P"))
        broken_ = true;
    // A deadlock or a full server is reported as unavailable too, but leaves broken_ unset, so the
    // connection can still be used.
    if (broken_ || temporary(sqlstate)) throw DatabaseUnavailable(message);
    throw DatabaseError(message);
}

void PostgresqlConnection::count_changes(const PGresult* result) {
    // The command tag tells what ran: "UPDATE 3" sets changes_ to 3, while a SELECT or COMMIT
    // leaves the previous count in place.
    const char* command = PQcmdStatus(const_cast<PGresult*>(result));
    if (std::strncmp(command, "INSERT", 6) == 0 || std::strncmp(command, "UPDATE", 6) == 0 ||
        std::strncmp(command, "DELETE", 6) == 0)
        changes_ = std::atoi(PQcmdTuples(const_cast<PGresult*>(result)));
}

std::unique_ptr<StatementCore> PostgresqlConnection::compile(const std::string& sql) {
    // The counter only goes up, so a name is never reused on this connection.
    std::string name = "s" + std::to_string(++statements_);
    // No parameter types are given, so the server infers them from the SQL; a mark whose use does
    // not reveal its type needs a cast there.
    PQclear(checked(PQprepare(conn_, name.c_str(), numbered_parameters(sql).c_str(), 0, nullptr), "prepare"));
    return std::make_unique<PostgresqlStatement>(*this, std::move(name));
}

PGresult* PostgresqlConnection::run_prepared(const std::string& name, const std::vector<const char*>& values,
                                             const std::vector<int>& lengths) {
    // The null formats and the closing 0 choose text for both parameters and results, which
    // PostgresqlStatement relies on when it parses numbers.
    PGresult* result = checked(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                              values.data(), lengths.data(), nullptr, 0),
                               "step");
    count_changes(result);
    return result;
}

void PostgresqlConnection::exec(const char* sql) { PQclear(checked(PQexec(conn_, sql), "exec")); }

// Reads what the server sent meanwhile: one that shut down or restarted has closed the connection.
bool PostgresqlConnection::broken() {
    // Once set, broken_ stays set, and the server is not asked again.
    if (!broken_ && (PQconsumeInput(conn_) == 0 || PQstatus(conn_) != CONNECTION_OK)) broken_ = true;
    return broken_;
}

// A failed transaction still counts as open until it is rolled back, and so does the unknown state
// of a bad connection.
bool PostgresqlConnection::in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

// Writers of one scope (one user's records) take turns across every instance sharing the server,
// so read-then-write steps such as shifting positions see each other's results.
void PostgresqlConnection::begin(std::string_view scope) {
    exec("BEGIN");
    try {
        // The lock lasts until the transaction ends, so nothing releases it explicitly. Scopes are
        // hashed to 64 bits; two that happened to collide would merely wait for each other.
        prepare("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))").bind(0, scope).run();
    } catch (...) {
        // Without this, a failure to get the lock would leave the BEGIN open on the connection.
        rollback();
        throw;
    }
}

void PostgresqlConnection::commit() {
    // COMMIT of a failed transaction quietly rolls back; say so instead.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        throw DatabaseError("commit: the transaction had failed");
    exec("COMMIT");
}

void PostgresqlConnection::rollback() noexcept {
    // With the connection gone there is nothing to send, and the server drops the open transaction
    // by itself.
    if (broken_ || PQstatus(conn_) != CONNECTION_OK) return;
    // The result is cleared without going through checked, which could throw out of this noexcept
    // method.
    PQclear(PQexec(conn_, "ROLLBACK"));
}

}  // namespace wexly
