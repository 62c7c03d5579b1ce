// The real client in the real window signs in against the real service with the content policy in force, with
// the settings both programs read from one configuration and one environment.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>

#include "service_process.hpp"
#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

using namespace std::chrono_literals;

TEST_F(HostWindowTest, TheClientSignsInAgainstTheRealServiceWithoutAPolicyRefusal) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    const int port = free_loopback_port();
    write_service_config(port,
                         {{"demo_email", "demo@example.com"}, {"demo_password", "window-test-password"}});
    const auto service = start_service(environment(), config_path(), port);
    ASSERT_TRUE(service) << "the service did not start";

    HostProcess host(environment(WEXLY_SIGN_IN_PROBE_SCRIPT));
    // The probe gives up on any one step after 30 s and reports where it stopped ("wexly-probe-error: ..."),
    // so this wait only ends empty when the page itself never came up.
    const auto line = host.line_starting_with("wexly-probe", 180s);
    ASSERT_TRUE(line) << "the page never reported back";
    ASSERT_TRUE(line->starts_with(": ")) << "the probe failed" << *line;
    const auto page = nlohmann::json::parse(line->substr(2));
    std::cout << "sign-in steps (ms): " << page["steps"].dump() << "\n";
    EXPECT_EQ(page["path"], "/home");
    EXPECT_EQ(page["violations"], nlohmann::json::array());
    EXPECT_GE(page["stylesheets"].get<int>(), 1);
    EXPECT_EQ(page["fontsLoaded"], true);
    EXPECT_EQ(page["imagesBroken"], nlohmann::json::array());
    EXPECT_EQ(page["tokenStored"], true);
    EXPECT_EQ(close_window(host), 0);
}

// `WEXLY_API_KEY=… ./wexly run`: secrets in the environment replace the file's in both programs, so the page
// is handed the key and the demo password that the service accepts.
TEST_F(HostWindowTest, SecretsFromTheEnvironmentReachThePageAsTheServiceReadsThem) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    const int port = free_loopback_port();
    write_service_config(port,
                         {{"demo_email", "demo@example.com"}, {"demo_password", "password-in-the-file"}});
    auto variables = environment();
    variables.push_back("WEXLY_API_KEY=key_from_the_environment_0123");
    variables.push_back("WEXLY_DEMO_PASSWORD=password-from-the-environment");
    const auto service = start_service(variables, config_path(), port);
    ASSERT_TRUE(service) << "the service did not start";

    variables.push_back(std::string("WEXLY_HOST_TEST_PROBE=") + WEXLY_CONFIG_PROBE_SCRIPT);
    HostProcess host(variables);
    const auto line = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(line) << "the page never reported back";
    const auto page = nlohmann::json::parse(*line);
    EXPECT_EQ(page["config"], (nlohmann::json{{"serviceUrl", "http://127.0.0.1:" + std::to_string(port)},
                                              {"apiKey", "key_from_the_environment_0123"},
                                              {"demoEmail", "demo@example.com"},
                                              {"demoPassword", "password-from-the-environment"}}));
    EXPECT_EQ(page["status"], 200) << page["detail"];
    EXPECT_EQ(page["signedIn"], true);
    EXPECT_EQ(close_window(host), 0);
}

}  // namespace
}  // namespace wexly::testing_host
