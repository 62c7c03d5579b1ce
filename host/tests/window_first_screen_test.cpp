// The window's first frame: hidden until the first screen is drawn in its own faces, and never a colour but
// the page's own background behind it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

using namespace std::chrono_literals;

constexpr unsigned long kPageBackground = 0x0B0C10;

TEST_F(HostWindowTest, TheWindowAppearsWithItsFirstScreenDrawnInItsOwnFacesOnThePageBackground) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    HostProcess host(environment(WEXLY_FIRST_SCREEN_PROBE_SCRIPT));
    testing_x11::Display display;
    ASSERT_TRUE(display.is_open());

    // The corner of the sign-in screen is bare page; from the moment the window is shown until the page has
    // reported, it must never be anything else (a light frame, the toolkit's grey).
    std::set<unsigned long> corner_colours;
    std::optional<::Window> window;
    std::optional<std::string> probe;
    for (const auto deadline = Clock::now() + 60s; !probe && Clock::now() < deadline;) {
        if (!window) window = display.find_by_title("Wexly");
        if (window) corner_colours.insert(display.colour_at(*window, 3, 3));
        probe = host.line_starting_with("wexly-probe: ", 5ms);
    }
    ASSERT_TRUE(probe) << "the page never reported back through the probe";
    if (!window) window = wait_for_window(display);
    ASSERT_TRUE(window) << "no window titled \"Wexly\"";
    corner_colours.insert(display.colour_at(*window, 3, 3));
    EXPECT_EQ(corner_colours, std::set<unsigned long>{kPageBackground});

    const auto page = nlohmann::json::parse(*probe);
    // The document carries the sign-in screen, shown at "/" before the client takes it over at "/login".
    EXPECT_TRUE(page["path"] == "/" || page["path"] == "/login") << page["path"];
    EXPECT_EQ(page["heading"], "Welcome back");
    EXPECT_EQ(page["headingFaceLoaded"], true);
    EXPECT_EQ(page["buttonFaceLoaded"], true);
    EXPECT_EQ(page["facesLoading"], nlohmann::json::array());
    EXPECT_EQ(page["background"], "rgb(11, 12, 16)");
    EXPECT_EQ(close_window(host), 0);
}

}  // namespace
}  // namespace wexly::testing_host
