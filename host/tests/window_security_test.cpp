// The real window as a hostile page, hostile markup or a hostile frame would meet it: the bridge only for the
// app's own top frame, no navigation away, the content policy, the sandboxed web process, a private profile.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "loopback_service.hpp"
#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// Each test runs the desktop program against a loopback service owned by the fixture, then
// compares up to three records of the same run: the JSON that the page's probe prints, the
// requests the service received, and the addresses the recorder wrote down. The last two come from
// outside the page, so a page that reports wrongly cannot hide a load or a launch. run_probe
// closes the window before it returns, so the checks after it look at a finished run.
class WindowSecurityTest : public HostWindowTest {
protected:
    void SetUp() override {
        // A skip leaves before home_ is set. GoogleTest still calls TearDown, whose loop ends at
        // once because an empty path does not exist.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
        HostWindowTest::SetUp();
        // The base SetUp has to come first, as it creates the folder this file goes into. The port
        // is already known because service_ is built with the fixture.
        write_service_config(service_.port(), {{"demo_email", "demo@example.com"}, {"demo_password", "pw"}});
    }

    // What the page's probe reported, as JSON; the host is closed afterwards.
    json run_probe(const char* probe) {
        HostProcess host(environment(probe));
        const auto line = host.line_starting_with("wexly-probe: ", 90s);
        // ASSERT cannot be used in a function that returns a value, so a missing line is recorded
        // here, the window is still closed, and a null JSON value goes back.
        EXPECT_TRUE(line) << "the page never reported back: the probe was stopped or its page replaced";
        EXPECT_EQ(close_window(host), 0);
        return line ? json::parse(*line) : json();
    }

    // Requests that reached the stand-in service other than the client's own calls.
    std::vector<std::string> foreign_requests() {
        auto requests = service_.requests();
        // The leading space ties the match to the start of the path: "GET /api/x" is dropped,
        // while "GET /clicked/plain" or "GET /x/api/y" stays.
        std::erase_if(requests, [](const std::string& r) { return r.find(" /api/") != std::string::npos; });
        return requests;
    }

    // GoogleTest builds a new fixture for each test, so no test sees the requests of another.
    LoopbackService service_{"wexly://localhost"};
};

TEST_F(WindowSecurityTest, HostilePageContentReachesNeitherTheBridgeNorTheSystem) {
    const auto page = run_probe(WEXLY_HOSTILE_PAGE_PROBE_SCRIPT);

    EXPECT_EQ(page["bridgeInPageWorld"], "undefined")
        << "page scripts must not see the engine's message handler";
    EXPECT_EQ(page["frameReports"], json::array()) << "a foreign frame ran";
    EXPECT_NE(page["deepError"].get<std::string>().find("nested deeper than 32 levels"), std::string::npos)
        << page["deepError"];
    // An ordinary call after the refused one shows that the bridge still answers.
    EXPECT_EQ(page["greetingAfterDeep"], "Hello, still here! You've been greeted from C++!");
    EXPECT_NE(page["tokenWithNul"].get<std::string>().find("holds a NUL"), std::string::npos)
        << page["tokenWithNul"];
    EXPECT_EQ(
        page["burst"],
        json::array({"open_url: addresses are opened only right after a click or key press in the window"}));
    EXPECT_EQ(page["settingsFromScript"], nullptr) << "the settings address hands out the settings";

    const auto& csp = page["csp"];
    EXPECT_EQ(csp["inlineRan"], false);
    EXPECT_EQ(csp["evalRan"], false);
    EXPECT_EQ(csp["handlerRan"], false);
    EXPECT_EQ(csp["policy"],
              "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; connect-src " +
                  service_.url() + "; img-src 'self' data:");
    // Other directives may be in the list as well, so this asks for membership, not equality.
    const auto blocked = csp["blocked"].get<std::vector<std::string>>();
    EXPECT_TRUE(std::ranges::find(blocked, "frame-src") != blocked.end()) << csp["blocked"];

    EXPECT_EQ(foreign_requests(), std::vector<std::string>{}) << "a frame loaded or an address was fetched";
    EXPECT_EQ(launched_addresses(), std::vector<std::string>{})
        << "an address went to the system without a click";
}

TEST_F(WindowSecurityTest, NoNavigationTakesTheViewAwayFromTheApp) {
    const auto page = run_probe(WEXLY_NAVIGATION_PROBE_SCRIPT);
    for (const auto& [attempt, stayed] : page["stayed"].items()) EXPECT_EQ(stayed, true) << attempt;
    // Without the count, the loop above would pass on an empty or shortened report.
    EXPECT_EQ(page["stayed"].size(), 8u);
    EXPECT_EQ(foreign_requests(), std::vector<std::string>{}) << "the view or a frame loaded an outside page";
    EXPECT_EQ(launched_addresses(), std::vector<std::string>{}) << "a scripted navigation reached the system";
}

// A person's click is what lets an address out: a link opening a new window and a plain link both reach the
// system's handler, and the view stays on the app.
TEST_F(WindowSecurityTest, ARealClickOnAnOutsideLinkOpensItWithTheSystem) {
    HostProcess host(environment(WEXLY_CLICK_PROBE_SCRIPT));
    testing_x11::Display display;
    const auto window = wait_for_window(display);
    ASSERT_TRUE(window);
    std::optional<std::string> line;
    // Clicks that land before the page is ready are lost, so they are repeated until the probe
    // reports. The 500 ms wait for a line is also the pause between clicks, which allows about 120
    // of them in the minute.
    for (const auto deadline = Clock::now() + 60s; !line && Clock::now() < deadline;) {
        display.click_center(*window);
        line = host.line_starting_with("wexly-probe: ", 500ms);
    }
    ASSERT_TRUE(line) << "the page never saw both clicks";
    EXPECT_EQ(json::parse(*line)["stillHere"], true);
    // The whole list is compared, so order counts and a link opened twice by the repeated clicks
    // would fail.
    EXPECT_EQ(launched_addresses(), (std::vector<std::string>{service_.url() + "/clicked/new-window",
                                                              service_.url() + "/clicked/plain"}));
    // The recorder notes an address without fetching it, so a "/clicked/" request at the service
    // could not come from the launch.
    EXPECT_EQ(foreign_requests(), std::vector<std::string>{}) << "the view itself loaded the outside address";
    EXPECT_EQ(close_window(host), 0);
}

// The permission bits as four octal digits, with the file type masked off: a folder with st_mode
// 040700 gives "0700". A failed stat gives "missing", which shows up in the failed comparison.
std::string mode_of(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "missing";
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", info.st_mode & 07777);
    return octal;
}

TEST_F(WindowSecurityTest, WebProcessRunsSandboxedAndTheProfileIsPrivate) {
    // This folder exists with a looser mode before the program starts, so the 0700 expected below
    // also covers tightening an existing folder. The mode is set explicitly because the umask may
    // narrow what create_directories makes.
    fs::create_directories(home_ / "cache" / "wexly");
    fs::permissions(home_ / "cache" / "wexly", fs::perms(0755));
    HostProcess host(environment());

    std::vector<pid_t> web_processes;
    for (const auto deadline = Clock::now() + 30s; web_processes.empty() && Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        for (const auto pid : descendants_of(host.pid())) {
            // Linux cuts process names to 15 characters, hence the missing final "s".
            if (process_name(pid) == "WebKitWebProces") web_processes.push_back(pid);
        }
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(web_processes.empty()) << "no web process started";
    // Run as root, bubblewrap keeps the user namespace; the others are the web process's own.
    for (const auto pid : web_processes) {
        for (const char* kind : {"mnt", "pid", "net"}) {
            // The test's own namespaces are the reference: an equal identifier means that the
            // process was not separated from the system the test runs in.
            EXPECT_NE(namespace_of(pid, kind), namespace_of(getpid(), kind))
                << "the web process shares the " << kind << " namespace";
        }
        EXPECT_EQ(seccomp_mode(pid), 2) << "no system-call filter on the web process";
    }

    for (const auto& folder : {home_ / "data" / "wexly", home_ / "data" / "wexly" / "webview",
                               home_ / "cache" / "wexly", home_ / "cache" / "wexly" / "webview"}) {
        EXPECT_EQ(mode_of(folder), "0700") << folder;
    }
    EXPECT_EQ(close_window(host), 0);
}

}  // namespace
}  // namespace wexly::testing_host
