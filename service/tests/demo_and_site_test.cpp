// The demo account's sample workspace, and browser mode: client files, the shell fallback and
// the generated settings script.
#include "raw_http_stream.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Runs a real test server and checks it over HTTP: first that the demo account is seeded once and
// survives a restart, then that a static folder is served beside the API. The helper below is a
// configuration step handed to the server as it is built; the BrowserMode fixture combines it with
// a small site written to disk beforehand. Several tests add files or links to that folder while
// the server runs, so they also rely on it noticing files that appear later. An ordinary HTTP
// client is used for most requests, and a raw stream where the path must arrive exactly as
// written.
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
    // Stops the test here on a wrong count, because the lines below index the array.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].at("name"), "On Deck");
    EXPECT_EQ(columns[1].at("name"), "In Progress");
    EXPECT_EQ(columns[2].at("name"), "Done");
    auto tasks = json_of(c->Get("/api/tasks"));
    // Only a lower bound, so the sample can grow. The exact total is kept in `tasks` for the
    // comparison after the restart.
    EXPECT_GE(tasks.at("total"), 8);
    std::set<std::string> priorities, statuses;
    // The sets drop repeats, so their sizes count distinct values: the sample must show four
    // priorities and three statuses, however many tasks share them.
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
    // The task "mine" is already stored at this point, so the restart meets a workspace that
    // differs from the seeded one. A new login and client follow, instead of reusing `c`.
    server.restart();
    auto again = server.client(server.login("demo@example.com", "demo-pass-1"));
    // `tasks` was read before "mine" was added. With 8 seeded tasks the total must now be 9: 8
    // would mean the account was reset, 17 that the sample was seeded a second time.
    EXPECT_EQ(json_of(again->Get("/api/tasks")).at("total"), tasks.at("total").get<int>() + 1);
    EXPECT_EQ(json_of(again->Get("/api/tasks/columns")).size(), 3u);
}

// Gives each test its own site folder and a server that has both the demo account and browser
// mode. The files are written before the server starts, and each temporary stream closes at the
// end of its statement, so the contents are on disk by then.
class BrowserMode : public ::testing::Test {
protected:
    BrowserMode() {
        std::filesystem::create_directories(site_.path() / "assets");
        std::ofstream(site_.path() / "index.html") << "<!doctype html><title>shell</title>";
        std::ofstream(site_.path() / "assets" / "app.js") << "console.log(1)";
        // A real file just above the static folder. The tests on escaping paths need it to exist,
        // since a fallback answer for a missing file would prove nothing.
        std::ofstream(site_.path().parent_path() / "outside.txt") << "private";
        server_ = std::make_unique<TestServer>([this](wexly::Config& config) {
            use_demo(config);
            config.static_dir = site_.path();
        });
    }

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, then the folder it serves.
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
    // Paths that match no file get the shell with status 200, not a 404, so a page address inside
    // the client can be opened directly. The last two resolve to outside.txt above the folder, and
    // the exact body comparison shows that its text is not sent.
    for (const char* path :
         {"/", "/tasks", "/notes/deep/path", "/../outside.txt", "/assets/../../outside.txt"}) {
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
    // The value is unquoted, so it is an expression the browser evaluates: the client talks to
    // whichever origin it was loaded from.
    EXPECT_NE(body.find("serviceUrl: window.location.origin"), std::string::npos);
    // Matches compact JSON, with no space after the colon. Changing how the script is formatted
    // breaks these three checks even if the values stay right.
    EXPECT_NE(body.find(std::string("\"apiKey\":\"") + kTestApiKey + "\""), std::string::npos);
    EXPECT_NE(body.find("\"demoEmail\":\"demo@example.com\""), std::string::npos);
    EXPECT_NE(body.find("\"demoPassword\":\"demo-pass-1\""), std::string::npos);
}

// Every way out of the static folder, sent exactly as written: each must answer the shell or 404,
// never the file it names.
TEST_F(BrowserMode, NoPathLeavesTheStaticFolder) {
    const auto outside = site_.path().parent_path() / "outside.txt";
    // Both links have names inside the static folder but lead out of it, so comparing the text of
    // the path is not enough to catch them; the resolved target matters.
    std::filesystem::create_symlink(outside, site_.path() / "leak.txt");
    std::filesystem::create_directory_symlink(site_.path().parent_path(), site_.path() / "up");
    const std::string db = server_->config().db_path.string();
    const std::string key = server_->config().secret_key_file.string();
    const std::string shell = "<!doctype html><title>shell</title>";
    // Mixes absolute paths, encoded slashes and dots, backslashes, links and an encoded NUL. The
    // database path starts with a slash, so "/tmp/a.db" would be tried as "//tmp/a.db" and, with
    // that slash cut off and encoded, as "/%2Ftmp/a.db". The -wal and -shm names are the side
    // files SQLite keeps next to a database.
    const std::vector<std::string> paths = {"//etc/passwd",
                                            "/%2Fetc/passwd",
                                            "/%2fetc%2fpasswd",
                                            "///etc/passwd",
                                            "//proc/self/environ",
                                            "/" + db,
                                            "/%2F" + db.substr(1),
                                            "/" + db + "-wal",
                                            "/" + db + "-shm",
                                            "/" + key,
                                            "/../outside.txt",
                                            "/assets/../../outside.txt",
                                            "/%2e%2e/outside.txt",
                                            "/.%2E/outside.txt",
                                            "/assets/%2e%2e%2f%2e%2e%2foutside.txt",
                                            "/assets/..%5c..%5coutside.txt",
                                            "/./index.html/../../outside.txt",
                                            "/leak.txt",
                                            "/up/outside.txt",
                                            "/assets/app.js%00.png"};
    for (const auto& path : paths) {
        // Each path gets its own connection, because reading to the end uses the stream up.
        RawHttpStream browser(server_->port());
        browser.get(path);
        browser.read_to_end();
        auto answer = first_answer(browser.received());
        // A 200 must carry the shell byte for byte. A refusal passes on its status alone, and 400
        // counts as one beside 404. The failure message shows at most 80 characters of the body.
        EXPECT_TRUE((answer.status == 200 && answer.body == shell) || answer.status == 404 ||
                    answer.status == 400)
            << path << " answered " << answer.status << ": " << answer.body.substr(0, 80);
    }
    // The database is still sound after every attempt on its files.
    auto c = server_->client(server_->login("demo@example.com", "demo-pass-1"));
    EXPECT_EQ(post_json(*c, "/api/tasks/columns", {{"name", "Still writable"}})->status, 201);
}

// Here no path has to leave the folder: the database, its side files and the key file lie directly
// in it, so plain names would reach them. The server must withhold them by what they are, not by
// where they are.
TEST(BrowserModeFiles, DatabaseInsideTheStaticFolderIsNeverServed) {
    TempDir site;
    std::ofstream(site.path() / "index.html") << "shell";
    TestServer server([&](wexly::Config& config) {
        config.static_dir = site.path();
        config.db_path = site.path() / "wexly.db";
        config.secret_key_file = site.path() / "wexly.key";
    });
    for (const char* path : {"/wexly.db", "/wexly.db-wal", "/wexly.db-shm", "/wexly.key"}) {
        RawHttpStream browser(server.port());
        browser.get(path);
        browser.read_to_end();
        auto answer = first_answer(browser.received());
        // Stricter than the test above: only the shell's body passes, so these names must look the
        // same as paths that do not exist.
        EXPECT_EQ(answer.body, "shell") << path;
    }
}

TEST_F(BrowserMode, TheShellCarriesAContentSecurityPolicy) {
    httplib::Client browser("127.0.0.1", server_->port());
    // "/tasks" is a fallback answer and no file of its own, so the policy has to be set on that
    // route as well as on the index file.
    for (const char* path : {"/", "/index.html", "/tasks"}) {
        auto page = browser.Get(path);
        ASSERT_TRUE(page) << path;
        std::string policy = page->get_header_value("Content-Security-Policy");
        // Each directive is searched for separately, so their order in the header is free.
        for (const char* rule :
             {"default-src 'self'", "script-src 'self'", "frame-src 'none'", "object-src 'none'",
              "connect-src 'self'", "img-src 'self' data:", "base-uri 'none'"})
            EXPECT_NE(policy.find(rule), std::string::npos) << path << ": " << rule;
        // One search covers every keyword of that kind, such as 'unsafe-inline' and 'unsafe-eval'.
        EXPECT_EQ(policy.find("unsafe"), std::string::npos) << path;
    }
}

TEST_F(BrowserMode, ConfigScriptIsRefusedToOtherSites) {
    httplib::Client browser("127.0.0.1", server_->port());
    // Browsers set this header themselves. A script element on another site may load a script
    // across origins, and this script holds the API key, so the server has to refuse by the
    // header.
    auto cross = browser.Get("/wexly-config.js", {{"Sec-Fetch-Site", "cross-site"}});
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->status, 403);
    EXPECT_EQ(cross->body.find(kTestApiKey), std::string::npos);
    EXPECT_TRUE(json_of(cross).at("detail").is_string());
    // "none" is what a browser sends when the user opens the address directly. A request without
    // the header is also answered, as the settings test above shows.
    for (const char* site : {"same-origin", "none"})
        EXPECT_EQ(browser.Get("/wexly-config.js", {{"Sec-Fetch-Site", site}})->status, 200) << site;
}

// Files are always sent whole: a list of ranges cannot multiply an answer.
TEST_F(BrowserMode, FilesIgnoreRanges) {
    std::string ranges = "bytes=0-1";
    // Builds "bytes=0-1,0-0,0-1,...", 1001 overlapping ranges. Sent one by one they would come to
    // 6996 bytes of content for a file of 14.
    for (int i = 0; i < 1000; ++i) ranges += ",0-" + std::to_string(i % 13);
    httplib::Client browser("127.0.0.1", server_->port());
    for (const std::string& range : {std::string("bytes=2-5"), ranges}) {
        auto script = browser.Get("/assets/app.js", {{"Range", range}});
        ASSERT_TRUE(script);
        EXPECT_EQ(script->status, 200);
        EXPECT_EQ(script->body, "console.log(1)");
        // Together with status 200 and the full body, this shows the Range header was ignored
        // rather than answered with a 206.
        EXPECT_FALSE(script->has_header("Content-Range"));
    }
}

// The build leaves compressed copies beside the files: each client gets the copy it takes, the
// file itself otherwise, and an unchanged file costs a 304.
TEST_F(BrowserMode, SendsTheStoredCopyTheClientAcceptsAndRevalidates) {
    // The copies hold plain words instead of compressed data, so the body alone tells which file
    // was sent.
    std::ofstream(site_.path() / "assets" / "app.js.br") << "brotli bytes";
    std::ofstream(site_.path() / "assets" / "app.js.gz") << "gzip bytes";
    httplib::Client browser("127.0.0.1", server_->port());
    // Without this the client would try to decode the made-up bytes.
    browser.set_decompress(false);
    struct Case {
        const char* accept;
        const char* body;
        const char* encoding;
    };
    // Brotli wins when both are accepted, also for "*"; names match in either case; q=0 rules a
    // coding out. When nothing stored is acceptable the plain file is sent, and the empty string
    // stands for a missing Content-Encoding header.
    for (const Case& c : {Case{"gzip, deflate, br", "brotli bytes", "br"}, Case{"gzip", "gzip bytes", "gzip"},
                          Case{"br;q=0, gzip;q=0.5", "gzip bytes", "gzip"}, Case{"*", "brotli bytes", "br"},
                          Case{"BR", "brotli bytes", "br"}, Case{"identity", "console.log(1)", ""},
                          Case{"br;q=0.0, gzip;q=0", "console.log(1)", ""}}) {
        auto script = browser.Get("/assets/app.js", {{"Accept-Encoding", c.accept}});
        ASSERT_TRUE(script) << c.accept;
        EXPECT_EQ(script->status, 200) << c.accept;
        EXPECT_EQ(script->body, c.body) << c.accept;
        EXPECT_EQ(script->get_header_value("Content-Encoding"), c.encoding) << c.accept;
        // Expected on the plain file too, otherwise a cache could hand one client's form to a
        // client that takes another.
        EXPECT_EQ(script->get_header_value("Vary"), "Accept-Encoding") << c.accept;
        EXPECT_NE(script->get_header_value("Content-Type").find("javascript"), std::string::npos);
        // 31536000 seconds are 365 days, and "immutable" spares even the recheck on reload. That
        // suits only files whose content stays the same under one name.
        EXPECT_EQ(script->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");

        auto tag = script->get_header_value("ETag");
        // Repeats the same Accept-Encoding, so the tag is compared with the copy it came from.
        auto again = browser.Get("/assets/app.js", {{"Accept-Encoding", c.accept}, {"If-None-Match", tag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << c.accept;
        EXPECT_TRUE(again->body.empty());
    }

    // The document is revalidated every time; HEAD gives the length without the body.
    auto shell = browser.Get("/tasks");
    // "no-cache" lets the browser keep the page but makes it ask before each use, so a new shell
    // is picked up at once.
    EXPECT_EQ(shell->get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(browser.Get("/tasks", {{"If-None-Match", shell->get_header_value("ETag")}})->status, 304);
    auto head = browser.Head("/assets/app.js", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    // The length is that of the chosen copy: 10 bytes for the gzip text, not the 14 of the plain
    // file.
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(std::string("gzip bytes").size()));
}
