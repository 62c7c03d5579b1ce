// The real wexly-desktop executable: its window on the test display, the embedded client booting in it, a
// bridge call answering, the token in the Secret Service, refused configurations, and the process ending with
// status 0 when the window is closed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "loopback_service.hpp"
#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

using namespace std::chrono_literals;

bool keyring_tools_installed() {
    return std::system(
               "command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") == 0;
}

// Runs the program on a session bus of its own, after `start_daemon` has started a keyring daemon on it.
std::vector<std::string> with_keyring(const std::string& start_daemon) {
    return {"dbus-run-session", "--", "sh", "-c", start_daemon + " >/dev/null && exec \"$0\"",
            WEXLY_DESKTOP_BIN};
}

TEST_F(HostWindowTest, OpensTheWindowBootsTheEmbeddedClientAnswersGreetAndExitsCleanlyOnClose) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    LoopbackService service("wexly://localhost");
    const auto service_url = "http://127.0.0.1:" + std::to_string(service.port());
    write_service_config(service.port(), {{"demo_email", "demo@example.com"}, {"demo_password", "pw"}});
    HostProcess host(environment(WEXLY_PROBE_SCRIPT));

    const auto probe = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(probe) << "the page never reported back through the probe";
    const auto page = nlohmann::json::parse(*probe);

    EXPECT_EQ(page["firstAddress"], "wexly://localhost/");
    EXPECT_EQ(page["title"], "Wexly Desktop");  // the embedded shell, not a page of the engine's own
    EXPECT_EQ(page["rendered"], true);
    EXPECT_GE(page["stylesheets"].get<int>(), 1);
    EXPECT_EQ(page["config"], (nlohmann::json{{"serviceUrl", service_url},
                                              {"apiKey", kWindowTestKey},
                                              {"demoEmail", "demo@example.com"},
                                              {"demoPassword", "pw"}}));
    EXPECT_EQ(page["service"], (nlohmann::json{{"status", 200}, {"body", "service reached"}}));
    EXPECT_EQ(service.seen_origin(), "wexly://localhost");
    EXPECT_EQ(page["greeting"], "Hello, Xvfb! You've been greeted from C++!");
    EXPECT_NE(page["greetError"].get<std::string>().find("invalid args `name` for command `greet`"),
              std::string::npos);
    EXPECT_EQ(page["unknownError"], "command no_such_command not found");
    EXPECT_EQ(page["token"], "probe-token");
    EXPECT_EQ(page["tokenAfterDelete"], nullptr);
    EXPECT_EQ(page["links"], (nlohmann::json{{"blankHttps", true},
                                             {"ctrlHttp", false},
                                             {"ctrlHttpWithCtrl", true},
                                             {"shiftMailto", true},
                                             {"blankTel", true},
                                             {"blankFile", false},
                                             {"blankWithAlt", false},
                                             {"plainHttps", false}}));
    EXPECT_EQ(page["opened"],
              (nlohmann::json{"open_url https://example.com/a", "open_url http://example.com/c",
                              "open_url mailto:me@example.com", "open_url tel:+15550100"}));

    constexpr auto kMemoryWarning = "the session token is kept in memory for this run only";
    EXPECT_EQ(host.lines_containing(kMemoryWarning), 1) << "one warning when no Secret Service answers";

    testing_x11::Display display;
    ASSERT_TRUE(display.is_open());
    const auto window = wait_for_window(display);
    ASSERT_TRUE(window) << "no window titled \"Wexly\"";
    const auto size = display.size_of(*window);
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 600);

    display.request_close(*window);
    EXPECT_EQ(host.wait_for_exit(20s), 0);
}

// Each run gets its own session bus with an unlocked keyring daemon whose files live in the test's data
// folder, so the token can only survive between runs in the Secret Service, never in the host's memory.
TEST_F(HostWindowTest, SessionTokenLivesInTheSecretServiceBetweenRuns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    if (!keyring_tools_installed())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    const auto variables = environment_with_own_bus(WEXLY_CREDENTIAL_PROBE_SCRIPT);

    for (const char* expected_before : {"null", "\"kept-between-runs\"", "null"}) {
        HostProcess host(
            variables,
            with_keyring("printf wexly-test | gnome-keyring-daemon --unlock --components=secrets"));
        const auto probe = host.line_starting_with("wexly-probe: ", 60s);
        ASSERT_TRUE(probe) << "the page never reported back";
        EXPECT_EQ(nlohmann::json::parse(*probe)["before"].dump(), expected_before);
        EXPECT_EQ(host.lines_containing("kept in memory"), 0);
        EXPECT_EQ(close_window(host), 0);
    }
}

// A keyring daemon with no unlocked keyring would ask for a password to create or unlock one; the window
// must never raise that prompt, and keeps the token in memory for the run instead.
TEST_F(HostWindowTest, ALockedKeyringRaisesNoPromptAndTheTokenStaysInMemory) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    if (!keyring_tools_installed())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    HostProcess host(environment_with_own_bus(WEXLY_CREDENTIAL_PROBE_SCRIPT),
                     with_keyring("gnome-keyring-daemon --daemonize --components=secrets"));
    const auto probe = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(probe) << "the page never reported back";
    EXPECT_EQ(nlohmann::json::parse(*probe)["before"], nullptr);
    // The daemon starts the prompter on the program's bus, outside its process tree.
    std::string bus;
    for (const auto pid : descendants_of(host.pid())) {
        if (process_name(pid).starts_with("wexly-desktop")) bus = session_bus_of(pid);
    }
    ASSERT_FALSE(bus.empty());
    for (const auto pid : processes_named("gcr-prompter")) {
        EXPECT_NE(session_bus_of(pid), bus) << "a password prompt was raised over the window";
    }
    EXPECT_EQ(host.lines_containing("the session token is kept in memory for this run only"), 1);
    EXPECT_EQ(close_window(host), 0);
}

struct RefusedConfig {
    const char* name;
    const char* text;  // nullptr: the path is a FIFO
    const char* reason;
};

class RefusedConfigTest : public HostWindowTest, public testing::WithParamInterface<RefusedConfig> {};

TEST_P(RefusedConfigTest, StopsTheStartWithOneLine) {
    if (GetParam().text) {
        write_config(GetParam().text);
    } else {
        ASSERT_EQ(mkfifo(config_path().c_str(), 0600), 0);
    }
    HostProcess host(environment());
    const auto message = host.line_starting_with("wexly-desktop: ", 20s);
    ASSERT_TRUE(message) << "no message: the start hangs or goes on";
    EXPECT_NE(message->find("the configuration " + config_path().string() + " " + GetParam().reason),
              std::string::npos)
        << *message;
    const auto status = host.wait_for_exit(20s);
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedConfigTest,
    testing::Values(RefusedConfig{"malformed_listen", R"({"listen": "127.0.0.1:"})",
                                  "is malformed: \"listen\" must be HOST:PORT"},
                    RefusedConfig{"remote_listen",
                                  R"({"listen": "192.168.1.20:8787", "db_path": "/tmp/w.db",
                                                           "api_key": "window_test_key_0123456789"})",
                                  "cannot be used by the window: \"listen\" must name this "
                                  "machine"},
                    RefusedConfig{"fifo", nullptr, "is not a regular file"}),
    [](const testing::TestParamInfo<RefusedConfig>& info) { return std::string(info.param.name); });

TEST_F(HostWindowTest, NoDisplayMeansRunningFailedAndANonZeroStatus) {
    auto variables = environment();
    variables.push_back("DISPLAY=:9999");
    variables.push_back("WAYLAND_DISPLAY=wexly-no-such-display");
    HostProcess host(variables);
    const auto message = host.line_starting_with("wexly-desktop: ", 20s);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("running the application failed: ")) << *message;
    const auto status = host.wait_for_exit(20s);
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
}

// The page probe reads any script named in the environment: the program users run must not carry it.
TEST(ReleaseBuild, CarriesNoPageProbe) {
    const auto mentions_probe = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(bytes.empty()) << path;
        return bytes.find("WEXLY_HOST_TEST_PROBE") != std::string::npos;
    };
    EXPECT_TRUE(mentions_probe(WEXLY_DESKTOP_BIN)) << "the test build reads the probe";
    EXPECT_FALSE(mentions_probe(WEXLY_RELEASE_BIN));
}
}  // namespace
}  // namespace wexly::testing_host
