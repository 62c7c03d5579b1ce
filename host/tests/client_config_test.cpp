// The user's configuration file as the host reads it, and the settings script it gives the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/app_context.hpp"
#include "core/client_config.hpp"

namespace wexly {
namespace {

namespace fs = std::filesystem;

// Checks the path from configuration text to what the page gets. parse_client_config turns JSON
// into a ClientConfig, client_config_script turns that into a JavaScript assignment,
// load_client_config puts a file in front of the parser, and build_app_context joins the script
// with a content policy. Bad input has to surface as ConfigError, while a missing file is an
// ordinary case that gives no config. The tests that need real files share the ConfigFileTest
// fixture and its temporary directory.
TEST(ClientConfig, BuildsTheServiceUrlAndKeepsTheSettings) {
    // "workers" and "allowed_origins" have no counterpart in the expectations below: keys the host
    // does not use must not make the parse fail.
    const auto config = parse_client_config(R"({"listen": "127.0.0.1:9123", "api_key": "k_1", "demo_email":
      "demo@example.com", "demo_password": "pw", "workers": 32, "allowed_origins": ["wexly://localhost"]})");
    EXPECT_EQ(config.service_url, "http://127.0.0.1:9123");
    EXPECT_EQ(config.api_key, "k_1");
    EXPECT_EQ(config.demo_email, "demo@example.com");
    EXPECT_EQ(config.demo_password, "pw");
}

TEST(ClientConfig, ListenMayNameOnlyThisMachine) {
    for (const char* listen :
         {"localhost:1", "127.0.0.1:8787", "127.4.5.6:80", "[::1]:8787", "0.0.0.0:8787"}) {
        EXPECT_EQ(parse_client_config(std::string(R"({"listen": ")") + listen + "\"}").service_url,
                  std::string("http://") + listen);
    }
}

TEST(ClientConfig, ListenDefaultsAndMissingSecretsStayUnset) {
    const auto config = parse_client_config("{}");
    EXPECT_EQ(config.service_url, "http://127.0.0.1:8787");
    EXPECT_FALSE(config.api_key);
    // An unset value leaves its key out of the object altogether; it is not written as null or as
    // an empty string.
    EXPECT_EQ(client_config_script(config),
              "window.__WEXLY_CONFIG__ = {\"serviceUrl\":\"http://127.0.0.1:8787\"};\n");
}

// Balanced and otherwise valid JSON, so its 100 levels of nesting are the only thing to refuse. It
// is a namespace-scope string because the parameter list keeps just the c_str() pointer, which
// must stay valid while the tests run.
const std::string kDeeplyNested = R"({"nested": )" + std::string(100, '[') + std::string(100, ']') + "}";

class MalformedConfigTest : public testing::TestWithParam<const char*> {};

// Only ConfigError is caught, so an exception of another type, such as one leaking from the JSON
// library, fails the test as well.
TEST_P(MalformedConfigTest, IsRefusedWithAReason) {
    try {
        parse_client_config(GetParam());
        FAIL() << "accepted: " << GetParam();
    } catch (const ConfigError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

// The cases cover text that is no JSON object, values of the wrong type, a missing port, ports
// outside 1 to 65535 (0 and 99999), a string that is not valid UTF-8, and hosts beyond this
// machine. "127.0.0.1.evil.test" begins like a loopback address, so comparing a prefix of the host
// is not enough.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedConfigTest,
    testing::Values("", "{", "[]", "\"text\"", R"({"listen": 8787})", R"({"listen": "127.0.0.1"})",
                    R"({"listen": "127.0.0.1:0"})", R"({"listen": "127.0.0.1:99999"})",
                    R"({"listen": "evil.test/x:80"})", R"({"listen": "a b:80"})", R"({"api_key": ["k"]})",
                    R"({"demo_password": 12})", "{\"api_key\": \"\xff\"}", R"({"listen": "10.0.0.5:8787"})",
                    R"({"listen": "192.168.1.20:8787"})", R"({"listen": "wexly.example.com:443"})",
                    R"({"listen": "127.0.0.1.evil.test:80"})", R"({"listen": "[2001:db8::1]:8787"})",
                    kDeeplyNested.c_str()));

TEST(ClientConfig, ScriptIsAPlainAssignmentWhateverTheValuesHold) {
    // The values hold what could end a string or a script early: a quote, a closing script tag and
    // the line separator U+2028.
    ClientConfig config{"http://127.0.0.1:8787", "k\"</script><script>alert(1)</script>", "d\u2028@x",
                        std::nullopt};
    const auto script = client_config_script(config);
    EXPECT_TRUE(script.starts_with("window.__WEXLY_CONFIG__ = {"));
    // These three bytes are U+2028 in UTF-8; the character must reach the script as an escape, not
    // raw.
    EXPECT_EQ(script.find("\xe2\x80\xa8"), std::string::npos);
    EXPECT_EQ(script.find("demoPassword"), std::string::npos);
    // Cuts the JSON object out of the statement: 26 characters of "window.__WEXLY_CONFIG__ = " in
    // front and 2 of ";\n" behind, 28 together. Parsing it shows that the escapes decode to the
    // original values.
    const auto object = nlohmann::json::parse(script.substr(26, script.size() - 28));
    EXPECT_EQ(object["apiKey"], *config.api_key);
    EXPECT_EQ(object["demoEmail"], *config.demo_email);
}

// A file that does not exist yields nullopt and no exception, unlike a file that exists but cannot
// be used.
TEST(ClientConfig, NoFileMeansAnEmptyScript) {
    EXPECT_EQ(client_config_script(std::nullopt), "");
    EXPECT_EQ(load_client_config("/nonexistent/wexly/config.json"), std::nullopt);
}

// Lays files out as wexly/config.json below dir_, so dir_ itself can serve as XDG_CONFIG_HOME in
// the path test.
class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("wexly-config-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "wexly");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test loads it. A second call replaces the earlier content.
    void write(const std::string& text) { std::ofstream(dir_ / "wexly" / "config.json") << text; }
    fs::path dir_;
};

TEST_F(ConfigFileTest, ContextCarriesTheScriptAndThePolicyOfTheUsersFile) {
    write(R"({"listen": "127.0.0.1:8800", "api_key": "abc"})");
    const auto context = build_app_context({}, dir_ / "wexly" / "config.json");
    // The comparison is exact, order included: "apiKey" precedes "serviceUrl" although the file
    // names listen first.
    EXPECT_EQ(context.config_script,
              "window.__WEXLY_CONFIG__ = {\"apiKey\":\"abc\",\"serviceUrl\":\"http://127.0.0.1:8800\"};\n");
    // connect-src must carry the address from this file, port 8800, or the page could not reach
    // its service.
    EXPECT_EQ(context.content_policy,
              "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; "
              "connect-src http://127.0.0.1:8800; img-src 'self' data:");
    EXPECT_EQ(context.window.title, "Wexly");
    EXPECT_EQ(context.permissions.window_label, "main");
}

TEST_F(ConfigFileTest, WithoutAFileThePolicyAllowsTheDefaultService) {
    const auto context = build_app_context({}, dir_ / "wexly" / "missing.json");
    EXPECT_EQ(context.config_script, "");
    // The semicolon in the search text pins the end of the port, so 87870 would not match.
    EXPECT_NE(context.content_policy.find("connect-src http://127.0.0.1:8787;"), std::string::npos);
}

// Reading a FIFO would wait for a writer forever, and a device may never end.
TEST_F(ConfigFileTest, OnlyARegularFileOfSaneSizeIsRead) {
    const auto fifo = dir_ / "wexly" / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir_ / "wexly" / "huge.json";
    // Valid JSON of 1048591 bytes: 1048576 letters and 15 characters around them. Size is
    // therefore the only ground for refusing it.
    std::ofstream(huge) << "{\"api_key\": \"" << std::string(1024 * 1024, 'k') << "\"}";
    const std::pair<fs::path, const char*> cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir_ / "wexly", "is not a regular file"},
        {huge, "is larger than 1048576 bytes"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            load_client_config(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const ConfigError& error) {
            // The message has to hold the path, one space and the reason, so the user learns which
            // file is meant.
            EXPECT_NE(std::string(error.what()).find(path.string() + " " + reason), std::string::npos)
                << error.what();
        }
    }
    // The relative target resolves from the link's own directory, and the link dangles until
    // write() creates config.json. A link to a regular file is accepted, so the file type must be
    // judged after following it.
    fs::create_symlink("config.json", dir_ / "wexly" / "link.json");
    write(R"({"api_key": "through a link"})");
    EXPECT_EQ(load_client_config(dir_ / "wexly" / "link.json")->api_key, "through a link");
}

// The parser sees only text, so the path has to be added to its error on the way up through
// build_app_context.
TEST_F(ConfigFileTest, MalformedFileNamesThePath) {
    write("{\"listen\": ");
    try {
        build_app_context({}, dir_ / "wexly" / "config.json");
        FAIL() << "a malformed file was accepted";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find((dir_ / "wexly" / "config.json").string()),
                  std::string::npos);
    }
}

TEST_F(ConfigFileTest, PathFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(user_config_path(), dir_ / "wexly" / "config.json");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/someone", 1);
    // An empty XDG_CONFIG_HOME counts as unset, and the path falls back to .config below HOME.
    EXPECT_EQ(user_config_path(), fs::path("/home/someone/.config/wexly/config.json"));
    if (saved)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace wexly
