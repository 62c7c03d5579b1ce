// A PostgreSQL server that is not there: at start the instance stops with a clear message; under
// load, requests meanwhile answer 503, both instances answer again by themselves afterwards, and
// every task whose creation was acknowledged is there. That test runs its own throw-away server,
// so stopping it disturbs no other test.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

using namespace wexly::testing;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

class OwnPostgresqlServer {
public:
    OwnPostgresqlServer() { url_ = control("start"); }
    ~OwnPostgresqlServer() { control("remove"); }
    OwnPostgresqlServer(const OwnPostgresqlServer&) = delete;
    OwnPostgresqlServer& operator=(const OwnPostgresqlServer&) = delete;

    void stop() { control("stop"); }
    void start() { control("start"); }
    const std::string& url() const { return url_; }

private:
    // Runs the scratch server script; answers what it printed.
    std::string control(const char* action) {
        const std::string command =
            std::string(WEXLY_SCRATCH_POSTGRESQL) + " " + action + " " + (dir_.path() / "server").string();
        std::string printed;
        if (FILE* out = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, out)) printed += buffer;
            if (pclose(out) != 0) ADD_FAILURE() << command << " failed";
        }
        while (!printed.empty() && printed.back() == '\n') printed.pop_back();
        return printed;
    }

    TempDir dir_;
    std::string url_;
};

TEST(DatabaseRestart, AnUnreachableServerStopsTheStartWithAClearMessage) {
    TempDir dir;
    wexly::Config config;
    config.listen_host = "127.0.0.1";
    config.listen_port = 0;
    config.postgresql_url = "postgresql://wexly:hunter2@127.0.0.1:1/wexly";
    config.secret_key_file = dir.path() / "secret.key";
    config.api_key = kTestApiKey;
    try {
        wexly::App app(config);
        ADD_FAILURE() << "started without its database";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot connect to PostgreSQL"), std::string::npos) << message;
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
}

TEST(DatabaseRestart, RequestsAnswer503MeanwhileAndNothingAcknowledgedIsLost) {
    if (!on_postgresql()) GTEST_SKIP() << "stops a PostgreSQL server";
    OwnPostgresqlServer database;
    ASSERT_FALSE(database.url().empty());
    const auto on_own_server = [&](wexly::Config& config) { config.postgresql_url = database.url(); };
    TestServer first(on_own_server);
    TestServer second([&](wexly::Config& config) {
        on_own_server(config);
        config.secret_key_file = first.config().secret_key_file;
    });
    auto account = first.register_user();
    std::string column =
        json_of(post_json(*first.client(account.token), "/api/tasks/columns", {{"name", "Inbox"}})).at("id");

    std::atomic<bool> done{false};
    std::mutex seen_mutex;
    std::set<std::string> acknowledged;
    std::multiset<int> statuses;
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            auto c = (w % 2 ? second : first).client(account.token);
            for (int i = 0; !done; ++i) {
                std::string title = "w" + std::to_string(w) + "-" + std::to_string(i);
                auto result = post_json(*c, "/api/tasks", {{"title", title}, {"column_id", column}});
                std::lock_guard lock(seen_mutex);
                statuses.insert(result ? result->status : 0);
                if (result && result->status == 201) acknowledged.insert(title);
            }
        });
    std::this_thread::sleep_for(300ms);
    database.stop();
    std::this_thread::sleep_for(500ms);
    database.start();
    std::this_thread::sleep_for(300ms);
    done = true;
    for (auto& writer : writers) writer.join();

    EXPECT_GT(statuses.count(503), 0u) << "requests while the server was down";
    EXPECT_EQ(statuses.count(201) + statuses.count(503), statuses.size()) << "only created or unavailable";
    for (auto* instance : {&first, &second}) {
        auto c = instance->client(account.token);
        int status = 0;
        for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
            auto result = c->Get("/api/tasks");
            status = result ? result->status : 0;
            if (status != 200) std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(status, 200) << "the instance reconnected";
    }
    std::set<std::string> listed;
    const auto board = json_of(second.client(account.token)->Get("/api/tasks"));
    for (auto& task : board.at("tasks")) listed.insert(task.at("title").get<std::string>());
    for (auto& title : acknowledged) EXPECT_TRUE(listed.count(title)) << title << " was acknowledged";
    EXPECT_GT(acknowledged.size(), 0u);
}

}  // namespace
