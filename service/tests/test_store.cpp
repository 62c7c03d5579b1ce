// The store under test, and a fresh schema per test service on PostgreSQL.
#include "test_store.hpp"

#include "store/postgresql_connection.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace wexly::testing {

namespace {

// Picks the store and the server from environment variables and gives a test service a randomly
// named schema. ScratchSchema creates and drops it over brief connections to the plain server URL,
// while url() hands out that URL with the search path set to the schema. An unset variable reads
// as an empty string.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class PostgresqlServerCheck : public ::testing::Environment {
public:
    void SetUp() override {
        if (on_postgresql() && postgresql_server_url().empty())
            GTEST_SKIP() << "no PostgreSQL server for this run (./wexly test starts one)";
    }
};

// GoogleTest takes ownership of the environment and runs its SetUp before the first test.
[[maybe_unused]] const auto* const kServerCheck =
    ::testing::AddGlobalTestEnvironment(new PostgresqlServerCheck);

std::string random_name() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const char* digits = "0123456789abcdef";
    std::string name = "test_";
    auto bits = random();
    for (int i = 0; i < 16; ++i, bits >>= 4) name += digits[bits & 15];
    return name;
}

}  // namespace

bool on_postgresql() { return environment("WEXLY_TEST_STORE") == "postgresql"; }

std::string postgresql_server_url() { return environment("WEXLY_TEST_POSTGRESQL_URL"); }

std::string url_in_schema(const std::string& url, const std::string& schema) {
    // %3D is an encoded "=", so it stays part of the options value.
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

// name_ is declared before url_, so it is already set when url_ is built from it.
ScratchSchema::ScratchSchema() : name_(random_name()), url_(url_in_schema(postgresql_server_url(), name_)) {
    PostgresqlConnection(postgresql_server_url()).exec(("CREATE SCHEMA " + name_).c_str());
}

ScratchSchema::~ScratchSchema() {
    try {
        PostgresqlConnection(postgresql_server_url()).exec(("DROP SCHEMA " + name_ + " CASCADE").c_str());
    } catch (const std::exception&) {
        // A schema left behind goes with the throw-away server.
    }
}

}  // namespace wexly::testing
