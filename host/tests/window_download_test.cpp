// "download_file" in the real window: data the page holds as an object address, larger than a bridge
// message, is written by the engine to the file the person typed into the save dialog and nowhere else;
// a closed dialog writes nothing and tells the page so.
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

constexpr const char* kDialogTitle = "Save File";

// Waits until no dialog of the title is shown, so the next wait finds the next dialog, not this one.
void wait_until_gone(testing_x11::Display& display) {
    for (const auto deadline = Clock::now() + 30s;
         display.find_by_title(kDialogTitle) && Clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    }
}

TEST_F(HostWindowTest, DownloadFileSavesThePagesDataWhereTheDialogWasTold) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
    auto variables = environment(WEXLY_DOWNLOAD_PROBE_SCRIPT);
    // The dialog in the program's own process, not a desktop portal's: the test types into it. A home of
    // its own, so that a file the engine wrote to its default place would be found below.
    variables.push_back("GTK_USE_PORTAL=0");
    variables.push_back("HOME=" + home_.string());
    HostProcess host(variables);

    testing_x11::Display display;
    ASSERT_TRUE(display.is_open());
    auto dialog = wait_for_title(display, kDialogTitle);
    ASSERT_TRUE(dialog) << "the save dialog never showed";
    const fs::path chosen = home_ / "chosen" / "export.zip";
    fs::create_directories(chosen.parent_path());
    // Let the dialog settle before typing into its name field.
    std::this_thread::sleep_for(1s);
    display.replace_text(*dialog, chosen.string());
    display.press_key("Return");
    wait_until_gone(display);

    dialog = wait_for_title(display, kDialogTitle);
    ASSERT_TRUE(dialog) << "the second save dialog never showed";
    std::this_thread::sleep_for(1s);
    display.press_key("Escape");

    const auto probe = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(probe) << "the page never reported back";
    const auto answer = nlohmann::json::parse(*probe);
    EXPECT_EQ(answer["saved"], true);
    EXPECT_EQ(answer["cancelled"], false);
    EXPECT_NE(answer["refused"].get<std::string>().find("invalid args `url` for command `download_file`"),
              std::string::npos)
        << answer.dump();

    std::ifstream in(chosen, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(written.size(), 5u * 1024 * 1024);
    for (std::size_t i = 0; i < written.size(); i += 4099) {
        ASSERT_EQ(static_cast<unsigned char>(written[i]), i % 251) << "byte " << i;
    }
    // The data went nowhere else in the home, neither for the saved nor for the cancelled one.
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
        if (!entry.is_regular_file() || entry.path() == chosen) continue;
        EXPECT_NE(entry.file_size(), written.size()) << entry.path();
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();
    }
    EXPECT_EQ(close_window(host), 0);
}

}  // namespace
}  // namespace wexly::testing_host
