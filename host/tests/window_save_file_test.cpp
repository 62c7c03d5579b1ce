// "save_file" in the real window: a name that is a path is refused, and the native save dialog writes the
// text to the file the person typed into it, and nowhere else.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <thread>

#include "window_fixture.hpp"

namespace wexly::testing_host {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST_F(HostWindowTest, SaveFileWritesWhereTheDialogWasToldAndRefusesPaths) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    auto variables = environment(WEXLY_SAVE_FILE_PROBE_SCRIPT);
    // The dialog in the program's own process, not a desktop portal's: the test types into it.
    variables.push_back("GTK_USE_PORTAL=0");
    HostProcess host(variables);

    testing_x11::Display display;
    ASSERT_TRUE(display.is_open());
    const auto dialog = wait_for_title(display, "Save Document");
    ASSERT_TRUE(dialog) << "the save dialog never showed";
    const fs::path chosen = home_ / "chosen" / "kept.md";
    fs::create_directories(chosen.parent_path());
    // Let the dialog settle before typing into its name field.
    std::this_thread::sleep_for(1s);
    display.replace_text(*dialog, chosen.string());
    display.press_key("Return");

    const auto probe = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(probe) << "the page never reported back";
    const auto answer = nlohmann::json::parse(*probe);
    EXPECT_EQ(answer["saved"], true);
    EXPECT_NE(answer["refused"].get<std::string>().find("invalid args `name` for command `save_file`"),
              std::string::npos)
        << answer.dump();
    std::ifstream in(chosen);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "# Über uns\nsaved here\n");
    EXPECT_FALSE(fs::exists(home_ / "escape.txt"));
    EXPECT_EQ(close_window(host), 0);
}

}  // namespace
}  // namespace wexly::testing_host
