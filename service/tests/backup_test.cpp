// The online backup: taken while writes go on, it restores into a service that has every task
// the copy held, and it refuses to overwrite a file or to copy a database that is not there.
#include "store/backup.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

using wexly::testing::json_of;
using wexly::testing::kTestApiKey;
using wexly::testing::post_json;
using wexly::testing::TempDir;
using wexly::testing::TestServer;

TEST(Backup, ACopyTakenDuringWritesRestoresWhole) {
    if (wexly::testing::on_postgresql()) GTEST_SKIP() << "copies the SQLite file";
    TestServer server;
    auto account = server.register_user();
    auto http = server.client(account.token);
    std::string column = json_of(post_json(*http, "/api/tasks/columns", {{"name", "On Deck"}})).at("id");
    auto create = [&](httplib::Client& client, int n) {
        auto result =
            post_json(client, "/api/tasks", {{"title", "Task " + std::to_string(n)}, {"column_id", column}});
        return result && result->status == 201;
    };
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(create(*http, n));

    std::atomic<bool> done{false};
    std::atomic<int> written{20};
    std::thread writer([&] {
        auto client = server.client(account.token);
        while (!done)
            if (create(*client, written)) ++written;
    });
    TempDir out;
    auto copy = out.path() / "wexly-backup.db";
    try {
        wexly::back_up_database(server.config().db_path, copy);
    } catch (...) {
        done = true;
        writer.join();
        throw;
    }
    done = true;
    writer.join();

    // Restoring is putting the copy in the database's place while the service is stopped.
    auto db = server.config().db_path;
    server.restart([&] {
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
        std::filesystem::copy_file(copy, db, std::filesystem::copy_options::overwrite_existing);
    });
    auto tasks = json_of(server.client(account.token)->Get("/api/tasks"));
    auto restored = tasks.at("total").get<int>();
    EXPECT_GE(restored, 20);
    EXPECT_LE(restored, written.load());
    for (const auto& task : tasks.at("tasks")) EXPECT_EQ(task.at("column_id"), column);
}

TEST(Backup, RefusesToOverwriteOrToCopyNothing) {
    TestServer server;
    TempDir out;
    auto taken = out.path() / "taken.db";
    std::ofstream(taken) << "keep me";
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>> cases = {
        {server.config().db_path, taken},
        {out.path() / "missing.db", out.path() / "copy.db"},
    };
    for (const auto& [from, to] : cases) {
        EXPECT_THROW(wexly::back_up_database(from, to), std::runtime_error) << from << " -> " << to;
        EXPECT_FALSE(std::filesystem::exists(to.string() + ".partial"));
    }
    std::ifstream kept(taken);
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(std::filesystem::exists(out.path() / "copy.db"));
}

// The copy is written under a name of its own: a file the person keeps beside the target, whatever
// its name, is left as it was, and nothing else is left behind.
TEST(Backup, LeavesFilesBesideTheTargetAlone) {
    if (wexly::testing::on_postgresql()) GTEST_SKIP() << "copies the SQLite file";
    TestServer server;
    TempDir out;
    const auto target = out.path() / "copy.db";
    const auto theirs = out.path() / "copy.db.partial";
    std::ofstream(theirs) << "mine";
    wexly::back_up_database(server.config().db_path, target);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"copy.db", "copy.db.partial"}));
    std::ifstream kept(theirs);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "mine");
}

// With the records in PostgreSQL there is no file to copy: the service says what to use instead,
// without trying to reach the server.
TEST(Backup, RefusedWhenTheRecordsAreInPostgresql) {
    TempDir dir;
    const auto config = dir.path() / "config.json";
    const auto copy = dir.path() / "copy.db";
    const auto errors = dir.path() / "errors.txt";
    std::ofstream(config)
        << R"({"database_url": "postgresql://wexly@127.0.0.1:1/wexly", "secret_key_file": ")"
        << (dir.path() / "secret.key").string() << R"(", "api_key": ")" << kTestApiKey << "\"}";
    const std::string command = std::string(WEXLY_SERVICE_BIN) + " --config " + config.string() +
                                " --backup " + copy.string() + " 2>" + errors.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream said(errors);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(said)), {}),
              "wexly-service: --backup copies a SQLite database; back up PostgreSQL with pg_dump\n");
    EXPECT_FALSE(std::filesystem::exists(copy));
}
