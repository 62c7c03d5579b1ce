// The host's start-up context from the user's configuration: the settings script, the content policy, and
// the window's own rule that the service is on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/app_context.hpp"
#include "core/window_service.hpp"

namespace wexly {
namespace {

namespace fs = std::filesystem;

// These tests call build_app_context directly, with no window or display, and check the context it
// returns or the ConfigError it throws. write() puts a configuration into a folder named after the
// process, and its path goes straight into the call. SetUp clears the two environment variables
// that would otherwise replace the file's secrets, so the expected strings depend on the file
// alone.
class WindowConfigTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wexly-window-config-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ::unsetenv("WEXLY_API_KEY");
        ::unsetenv("WEXLY_DEMO_PASSWORD");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& listen) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. `listen` goes in unescaped and must hold no quote or backslash. A
        // second call overwrites the first file.
        std::ofstream(dir_ / "config.json")
            << R"({"listen": ")" << listen
            << R"(", "db_path": "/tmp/w.db", "api_key": "window_config_key_abc"})";
        return dir_ / "config.json";
    }
    fs::path dir_;
};

TEST_F(WindowConfigTest, ContextCarriesTheScriptAndThePolicyOfTheUsersFile) {
    const auto context = build_app_context({}, write("127.0.0.1:8800"));
    // The exact match also shows that db_path stays out of the script, and that no demo members
    // appear when the file has none.
    EXPECT_EQ(context.config_script,
              "window.__WEXLY_CONFIG__ = {\"apiKey\":\"window_config_key_abc\",\"serviceUrl\":"
              "\"http://127.0.0.1:8800\"};\n");
    EXPECT_EQ(context.content_policy,
              "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; "
              "connect-src http://127.0.0.1:8800; img-src 'self' data:");
    EXPECT_EQ(context.window.title, "Wexly");
    EXPECT_EQ(context.permissions.window_label, "main");
}

TEST_F(WindowConfigTest, WithoutAFileThePolicyAllowsTheDefaultService) {
    const auto context = build_app_context({}, dir_ / "missing.json");
    EXPECT_EQ(context.config_script, "");
    // The closing semicolon pins the end of the port, so 87870 would not match.
    EXPECT_NE(context.content_policy.find("connect-src http://127.0.0.1:8787;"), std::string::npos);
}

TEST_F(WindowConfigTest, TheServiceMustListenOnThisMachine) {
    for (const char* listen :
         {"localhost:1", "127.0.0.1:8787", "127.4.5.6:80", "[::1]:8787", "0.0.0.0:8787", "[::]:8787"}) {
        EXPECT_NE(build_app_context({}, write(listen)).config_script.find(std::string("http://") + listen),
                  std::string::npos)
            << listen;
    }
    const std::pair<const char*, const char*> refused[] = {
        {"10.0.0.5:8787", "must name this machine"},
        {"192.168.1.20:8787", "must name this machine"},
        {"wexly.example.com:443", "must name this machine"},
        {"127.0.0.1.evil.test:80", "must name this machine"},
        {"[2001:db8::1]:8787", "must name this machine"},
        {"127.0.0.1:0", "not port 0"},
    };
    for (const auto& [listen, reason] : refused) {
        try {
            build_app_context({}, write(listen));
            // ADD_FAILURE does not leave the test, so the remaining addresses are still tried.
            ADD_FAILURE() << "accepted " << listen;
        } catch (const ConfigError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("the configuration " + (dir_ / "config.json").string() +
                                   " cannot be used by the window: \"listen\""),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
}

TEST_F(WindowConfigTest, ARefusedFileStopsTheStartNamingThePath) {
    // The JSON breaks off after the key, so the refusal comes from parsing, before any rule about
    // the address can apply.
    std::ofstream(dir_ / "config.json") << "{\"listen\": ";
    try {
        build_app_context({}, dir_ / "config.json");
        FAIL() << "a malformed file was accepted";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("the configuration " + (dir_ / "config.json").string() + " is malformed"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace wexly
