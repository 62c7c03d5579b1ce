// Which store the service tests run against. SQLite unless the suites were registered a second
// time for PostgreSQL (WEXLY_TEST_STORE=postgresql); that run uses the server ./wexly test starts
// and names in WEXLY_TEST_POSTGRESQL_URL, and skips every test when there is none.
#pragma once

#include <string>

namespace wexly::testing {

bool on_postgresql();
// The test server's URL; empty when none was started.
std::string postgresql_server_url();
// `url` with its connections' search path set to `schema`.
std::string url_in_schema(const std::string& url, const std::string& schema);

// A schema of its own on the test server, so every test service starts on an empty database.
// Dropped with everything in it on destruction.
class ScratchSchema {
public:
    ScratchSchema();
    ~ScratchSchema();
    ScratchSchema(const ScratchSchema&) = delete;
    ScratchSchema& operator=(const ScratchSchema&) = delete;
    const std::string& url() const { return url_; }

private:
    std::string name_;
    std::string url_;
};

}  // namespace wexly::testing
