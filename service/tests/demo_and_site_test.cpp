// The demo account's sample workspace, and browser mode: client files, the shell fallback and
// the generated settings script.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace wexly::testing;
using nlohmann::json;

namespace {

void use_demo(wexly::Config& config) {
    config.demo_email = "demo@example.com";
    config.demo_password = "demo-pass-1";
}

}  // namespace

TEST(Demo, AccountIsSeededOnceWithASampleWorkspace) {
    TestServer server(use_demo);
    std::string token = server.login("demo@example.com", "demo-pass-1");
    auto c = server.client(token);
    auto columns = json_of(c->Get("/api/tasks/columns"));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].at("name"), "On Deck");
    EXPECT_EQ(columns[1].at("name"), "In Progress");
    EXPECT_EQ(columns[2].at("name"), "Done");
    auto tasks = json_of(c->Get("/api/tasks"));
    EXPECT_GE(tasks.at("total"), 8);
    std::set<std::string> priorities, statuses;
    for (const auto& task : tasks.at("tasks")) {
        priorities.insert(task.at("priority"));
        statuses.insert(task.at("status"));
    }
    EXPECT_EQ(priorities.size(), 4u);
    EXPECT_EQ(statuses.size(), 3u);
    EXPECT_EQ(json_of(c->Get("/api/notes/collections")).size(), 2u);
    EXPECT_GE(json_of(c->Get("/api/notes")).size(), 3u);
    auto documents = json_of(c->Get("/api/knowledge/documents"));
    ASSERT_EQ(documents.size(), 4u);
    std::set<std::string> types;
    for (const auto& document : documents) types.insert(document.at("type"));
    EXPECT_EQ(types.size(), 4u);

    // A restart neither duplicates nor resets the account.
    post_json(*c, "/api/tasks", {{"title", "mine"}, {"column_id", columns[0].at("id")}});
    server.restart();
    auto again = server.client(server.login("demo@example.com", "demo-pass-1"));
    EXPECT_EQ(json_of(again->Get("/api/tasks")).at("total"), tasks.at("total").get<int>() + 1);
    EXPECT_EQ(json_of(again->Get("/api/tasks/columns")).size(), 3u);
}

class BrowserMode : public ::testing::Test {
protected:
    BrowserMode() {
        std::filesystem::create_directories(site_.path() / "assets");
        std::ofstream(site_.path() / "index.html") << "<!doctype html><title>shell</title>";
        std::ofstream(site_.path() / "assets" / "app.js") << "console.log(1)";
        std::ofstream(site_.path().parent_path() / "outside.txt") << "private";
        server_ = std::make_unique<TestServer>([this](wexly::Config& config) {
            use_demo(config);
            config.static_dir = site_.path();
        });
    }

    TempDir site_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(BrowserMode, ServesFilesAndTheShellForEveryOtherPath) {
    httplib::Client browser("127.0.0.1", server_->port());
    auto script = browser.Get("/assets/app.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_EQ(script->body, "console.log(1)");
    EXPECT_NE(script->get_header_value("Content-Type").find("javascript"), std::string::npos);
    for (const char* path : {"/", "/tasks", "/notes/deep/path", "/../outside.txt", "/assets/../../outside.txt"}) {
        auto page = browser.Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_EQ(page->body, "<!doctype html><title>shell</title>") << path;
    }
    // The API keeps its own rules.
    EXPECT_EQ(browser.Get("/api/tasks")->status, 401);
}

TEST_F(BrowserMode, ConfigScriptCarriesTheClientSettings) {
    httplib::Client browser("127.0.0.1", server_->port());
    auto script = browser.Get("/wexly-config.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_NE(script->get_header_value("Content-Type").find("javascript"), std::string::npos);
    const std::string& body = script->body;
    EXPECT_NE(body.find("window.__WEXLY_CONFIG__"), std::string::npos);
    EXPECT_NE(body.find("serviceUrl: window.location.origin"), std::string::npos);
    EXPECT_NE(body.find(std::string("\"apiKey\":\"") + kTestApiKey + "\""), std::string::npos);
    EXPECT_NE(body.find("\"demoEmail\":\"demo@example.com\""), std::string::npos);
    EXPECT_NE(body.find("\"demoPassword\":\"demo-pass-1\""), std::string::npos);
}
