// The sign-in throttle against the real server: parallel guesses for one e-mail, guessing
// across e-mails from one address, and what a locked e-mail means for its owner elsewhere.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "raw_http_stream.hpp"
#include "test_server.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

constexpr const char* kRefusal = "Too many failed sign-in attempts. Try again later.";

struct Answer {
    int status = 0;
    std::string detail;
};

// Signs in over a connection from the loopback address `from`.
Answer sign_in(const TestServer& server, const char* from, const std::string& email,
               const std::string& password) {
    RawHttpStream client(server.port(), from);
    client.post("/api/auth/login", std::string("X-API-Key: ") + kTestApiKey + "\r\n",
                json{{"email", email}, {"password", password}}.dump());
    client.read_to_end();
    auto head_end = client.received().find("\r\n\r\n");
    json body = head_end == std::string::npos
                    ? json()
                    : json::parse(client.received().substr(head_end + 4), nullptr, false);
    return {client.status(), body.is_object() ? body.value("detail", "") : ""};
}

TEST(SignInThrottle, ParallelGuessesForOneEmailGetFivePasswordChecks) {
    TestServer server;
    server.register_user("target@example.com");
    std::vector<Answer> answers(64);
    std::vector<std::thread> guessers;
    for (std::size_t i = 0; i < answers.size(); ++i)
        guessers.emplace_back([&, i] {
            answers[i] =
                sign_in(server, "127.0.0.1", "target@example.com", "guess number " + std::to_string(i));
        });
    for (auto& guesser : guessers) guesser.join();

    // Every 401 is one password check; all the others were refused before checking.
    auto checked = std::count_if(answers.begin(), answers.end(), [](auto& a) { return a.status == 401; });
    auto refused = std::count_if(answers.begin(), answers.end(), [](auto& a) { return a.status == 429; });
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(refused, 59);
    for (auto& answer : answers) {
        if (answer.status == 429) {
            EXPECT_EQ(answer.detail, kRefusal);
        }
    }
}

TEST(SignInThrottle, OneAddressGuessingAcrossEmailsIsStopped) {
    TestServer server;
    server.register_user("real@example.com");
    // One password tried on many e-mails by four guessers at once: never more than five per
    // e-mail, so only the address's own count can stop it. (Few guessers, as every check is a
    // slow hash and a crowd of them would outlast the client's read time-out.)
    std::vector<Answer> answers(32);
    std::vector<std::thread> guessers;
    for (std::size_t first = 0; first < 4; ++first)
        guessers.emplace_back([&, first] {
            for (std::size_t i = first; i < answers.size(); i += 4)
                answers[i] = sign_in(server, "127.0.0.2", "someone" + std::to_string(i) + "@example.com",
                                     kTestPassword);
        });
    for (auto& guesser : guessers) guesser.join();
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](auto& a) { return a.status == 401; }), 20);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](auto& a) { return a.status == 429; }), 12);

    // The address has spent its failures: even a right password is not checked from there.
    auto spent = sign_in(server, "127.0.0.2", "real@example.com", kTestPassword);
    EXPECT_EQ(spent.status, 429);
    EXPECT_EQ(spent.detail, kRefusal);
    EXPECT_EQ(sign_in(server, "127.0.0.3", "real@example.com", kTestPassword).status, 200)
        << "other addresses are free";
}

// Lock-out rule: failures from one address lock the e-mail for that address and for every
// address that fails for it too, but not for an address that has not failed for it.
TEST(SignInThrottle, FailuresFromElsewhereDoNotLockTheOwnerOut) {
    TestServer server;
    server.register_user("owner@example.com");
    const char* attacker = "127.0.0.2";
    const char* owner = "127.0.0.3";
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(sign_in(server, attacker, "owner@example.com", "wrong guess").status, 401);

    EXPECT_EQ(sign_in(server, attacker, "owner@example.com", kTestPassword).status, 429);
    EXPECT_EQ(sign_in(server, owner, "Owner@example.com", kTestPassword).status, 200);
    EXPECT_EQ(sign_in(server, attacker, "owner@example.com", kTestPassword).status, 429)
        << "the owner's success does not forgive the attacker";

    const char* newcomer = "127.0.0.4";
    EXPECT_EQ(sign_in(server, newcomer, "owner@example.com", "another guess").status, 401) << "one check";
    auto locked = sign_in(server, newcomer, "owner@example.com", kTestPassword);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.detail, kRefusal);
}

// A database from before failures kept their address: it opens, and its failures count as
// coming from an address of their own.
TEST(SignInThrottle, FailuresStoredWithoutAnAddressStillCount) {
    if (on_postgresql()) GTEST_SKIP() << "rewrites a SQLite file to its earlier schema";
    TestServer server;
    server.register_user("kept@example.com");
    server.restart([&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server.config().db_path.c_str(), &db), SQLITE_OK);
        std::string earlier_failures = "DROP TABLE trash; DROP TABLE note_versions;";
        for (const char* table : {"task_columns", "tasks", "collections", "notes", "knowledge_documents",
                                  "conversations", "settings"}) {
            for (const char* change : {"insert", "update", "delete"})
                earlier_failures += std::string("DROP TRIGGER ") + table + "_published_" + change + ";";
            earlier_failures += std::string("ALTER TABLE ") + table + " DROP COLUMN revision;";
        }
        earlier_failures += "DROP TABLE change_events; DROP TABLE change_log;";
        for (const char* table :
             {"users", "task_columns", "tasks", "collections", "notes", "knowledge_documents",
              "conversations", "messages", "settings", "integrations"})
            for (const char* change : {"insert", "update", "delete"})
                earlier_failures +=
                    std::string("DROP TRIGGER IF EXISTS ") + table + "_revision_" + change + ";";
        earlier_failures +=
            "DROP TABLE user_revisions;"
            "DROP INDEX login_failures_by_address;"
            "ALTER TABLE login_failures DROP COLUMN client_address;"
            "ALTER TABLE tasks DROP COLUMN progress;"
            "UPDATE schema_version SET version = 1;";
        for (const char* kind : {"task", "note", "document"}) {
            for (const char* change : {"insert", "update", "delete"})
                earlier_failures += std::string("DROP TRIGGER ") + kind + "_search_" + change + ";";
            earlier_failures +=
                std::string("DROP TABLE ") + kind + "_search; DROP TABLE " + kind + "_search_keys;";
        }
        earlier_failures += "DROP INDEX tasks_by_user_status; DROP INDEX tasks_by_urgency;";
        for (int i = 0; i < 5; ++i)
            earlier_failures +=
                "INSERT INTO login_failures VALUES ('kept@example.com', CAST((julianday('now') - 2440587.5) "
                "* 86400000 "
                "AS INTEGER));";
        EXPECT_EQ(sqlite3_exec(db, earlier_failures.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    });
    EXPECT_EQ(sign_in(server, "127.0.0.1", "kept@example.com", "wrong guess").status, 401)
        << "a fresh address";
    EXPECT_EQ(sign_in(server, "127.0.0.1", "kept@example.com", kTestPassword).status, 429) << "then locked";
    EXPECT_EQ(sign_in(server, "127.0.0.2", "kept@example.com", kTestPassword).status, 200);
}

}  // namespace
