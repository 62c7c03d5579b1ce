// The real client in the real window signs in against the real service with the content policy in force.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <thread>

#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

using namespace std::chrono_literals;

// A port nobody listens on right now.
int free_loopback_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(HostWindowTest, TheClientSignsInAgainstTheRealServiceWithoutAPolicyRefusal) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    const int port = free_loopback_port();
    write_config(R"({"listen": "127.0.0.1:)" + std::to_string(port) + R"(", "db_path": ")" +
                 (home_ / "wexly.db").string() +
                 R"(", "api_key": "window_test_key_0123456789", "demo_email": "demo@example.com",
                  "demo_password": "window-test-password", "allowed_origins": ["wexly://localhost"]})");
    HostProcess service(environment(), {WEXLY_SERVICE_BIN, "--config", config_path().string()});
    httplib::Client client("127.0.0.1", port);
    bool answering = false;
    for (const auto deadline = Clock::now() + 30s; !answering && Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        answering = static_cast<bool>(client.Get("/api/auth/me"));
    }
    ASSERT_TRUE(answering) << "the service did not start";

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

}  // namespace
}  // namespace wexly::testing_host
