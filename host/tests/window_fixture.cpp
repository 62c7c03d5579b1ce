// A private home for one run of the desktop program: its own config, data and cache folders, no Secret
// Service, and the system's handlers for web, mail and phone addresses replaced by a recorder.
#include "window_fixture.hpp"

#include <unistd.h>

#include <fstream>
#include <thread>

namespace wexly::testing_host {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void HostWindowTest::SetUp() {
    home_ = fs::temp_directory_path() / ("wexly-window-test-" + std::to_string(getpid()));
    fs::create_directories(home_ / "config" / "wexly");
    // The default handler of every scheme the program may launch writes the address to a file, so no test
    // ever starts a browser or a mail program.
    const auto recorder = home_ / "record-launch";
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (home_ / "launched.txt").string()
                            << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    fs::create_directories(home_ / "data" / "applications");
    std::ofstream(home_ / "data" / "applications" / "wexly-test-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
           "x-scheme-handler/tel;\n";
    std::ofstream mime_apps(home_ / "config" / "mimeapps.list");
    mime_apps << "[Default Applications]\n";
    for (const char* scheme : {"http", "https", "mailto", "tel"}) {
        mime_apps << "x-scheme-handler/" << scheme << "=wexly-test-recorder.desktop\n";
    }
}

void HostWindowTest::TearDown() {
    // A keyring daemon that is still shutting down may remove its own files under the folder meanwhile.
    std::error_code error;
    for (const auto deadline = Clock::now() + 10s; fs::exists(home_) && Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        fs::remove_all(home_, error);
    }
}

void HostWindowTest::write_config(const std::string& text) const { std::ofstream(config_path()) << text; }

void HostWindowTest::write_service_config(int port, const nlohmann::json& members) const {
    nlohmann::json config{{"listen", "127.0.0.1:" + std::to_string(port)},
                          {"db_path", (home_ / "data" / "wexly.db").string()},
                          {"api_key", kWindowTestKey},
                          {"allowed_origins", {"wexly://localhost"}}};
    config.update(members);
    write_config(config.dump());
}

std::vector<std::string> HostWindowTest::environment(const char* probe) const {
    std::vector<std::string> variables{
        "XDG_CONFIG_HOME=" + (home_ / "config").string(), "XDG_DATA_HOME=" + (home_ / "data").string(),
        "XDG_CACHE_HOME=" + (home_ / "cache").string(),
        // No Secret Service on this bus: the token store must fall back to memory, quickly.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_ / "no-bus").string(), "NO_AT_BRIDGE=1"};
    if (probe) variables.push_back(std::string("WEXLY_HOST_TEST_PROBE=") + probe);
    return variables;
}

std::vector<std::string> HostWindowTest::environment_with_own_bus(const char* probe) const {
    auto variables = environment(probe);
    std::erase_if(variables, [](const std::string& v) { return v.starts_with("DBUS_SESSION_BUS_ADDRESS="); });
    return variables;
}

std::vector<std::string> HostWindowTest::launched_addresses() const {
    std::vector<std::string> addresses;
    std::ifstream in(home_ / "launched.txt");
    for (std::string line; std::getline(in, line);) addresses.push_back(line);
    return addresses;
}

std::optional<::Window> HostWindowTest::wait_for_window(testing_x11::Display& display) {
    // The window appears once the page has drawn its first screen, which on a busy machine takes as long as
    // any of the page's own steps.
    return wait_for_title(display, "Wexly");
}

std::optional<::Window> HostWindowTest::wait_for_title(testing_x11::Display& display,
                                                       const std::string& title) {
    std::optional<::Window> window;
    for (const auto deadline = Clock::now() + 60s; !window && Clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
        window = display.find_by_title(title);
    }
    return window;
}

std::optional<int> HostWindowTest::close_window(HostProcess& host) {
    testing_x11::Display display;
    const auto window = display.is_open() ? wait_for_window(display) : std::nullopt;
    if (!window) return std::nullopt;
    display.request_close(*window);
    return host.wait_for_exit(20s);
}

}  // namespace wexly::testing_host
