// A shared server with two accounts for a test suite: the owner of the records under
// test and a stranger who must not reach them.
#pragma once

#include <gtest/gtest.h>

#include "test_server.hpp"

namespace wexly::testing {

class TwoUsersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<TestServer>();
        owner = server->register_user();
        stranger = server->register_user();
    }
    static void TearDownTestSuite() { server.reset(); }

    // Posts a body that must create a record (201) and answers the record.
    static nlohmann::json create(httplib::Client& c, const std::string& path, const nlohmann::json& body) {
        auto result = post_json(c, path, body);
        EXPECT_EQ(result ? result->status : 0, 201) << (result ? result->body : "");
        return json_of(result);
    }

    static inline std::unique_ptr<TestServer> server;
    static inline Account owner;
    static inline Account stranger;
};

}  // namespace wexly::testing
