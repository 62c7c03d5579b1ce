// Finding and reading config.json: only a regular file of sane size, every refusal naming the path.
#include "wexly/config_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "scoped_environment.hpp"

namespace wexly {
namespace {

namespace fs = std::filesystem;
using testing_config::ScopedEnvironment;

// Runs read_config_file and user_config_path against real files in a temporary directory. SetUp
// creates that directory, write fills it and hands back the path to read, and TearDown removes it
// with everything inside. Each refusal is checked by the text of the ConfigError, which has to
// name the path and the reason.
class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wexly-config-file-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Variables holding secrets would replace the values in the files, so both are removed
        // before a test reads any.
        environment_.set("WEXLY_API_KEY", std::nullopt);
        environment_.set("WEXLY_DEMO_PASSWORD", std::nullopt);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    fs::path dir_;
    ScopedEnvironment environment_;
};

const char* kValid = R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz_0123456789"})";

TEST_F(ConfigFileTest, NoFileIsNoConfigurationAndALinkIsFollowed) {
    EXPECT_EQ(read_config_file(dir_ / "missing.json"), std::nullopt);
    write("config.json", kValid);
    // The relative target resolves against the link's own directory, so it finds dir_/config.json
    // whatever the working directory is.
    fs::create_symlink("config.json", dir_ / "link.json");
    const auto config = read_config_file(dir_ / "link.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->db_path, "/tmp/w.db");
}

// Reading a FIFO would wait for a writer forever, and a device may never end.
TEST_F(ConfigFileTest, OnlyARegularFileOfSaneSizeIsRead) {
    const auto fifo = dir_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The JSON around the key adds 15 bytes to kMaxConfigBytes, so the file is just over the
    // limit.
    std::ofstream(dir_ / "huge.json") << "{\"api_key\": \"" << std::string(kMaxConfigBytes, 'k') << "\"}";
    const std::pair<fs::path, std::string> cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir_, "is not a regular file"},
        {dir_ / "huge.json", "is larger than 1048576 bytes"},
        {write("broken.json", "{\"listen\": "), "is malformed: not valid JSON"},
        {write("short_key.json", R"({"db_path": "/tmp/w.db", "api_key": "k"})"), "is malformed: \"api_key\""},
    };
    for (const auto& [path, reason] : cases) {
        try {
            read_config_file(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const ConfigError& error) {
            // A substring match lets the parser's own details follow the reason.
            EXPECT_NE(std::string(error.what()).find("the configuration " + path.string() + " " + reason),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST_F(ConfigFileTest, PathFollowsXdgConfigHomeThenHome) {
    environment_.set("XDG_CONFIG_HOME", dir_.string());
    EXPECT_EQ(user_config_path(), dir_ / "wexly" / "config.json");
    // A set but empty XDG_CONFIG_HOME counts as absent, so the path falls back to .config under
    // HOME.
    environment_.set("XDG_CONFIG_HOME", "");
    environment_.set("HOME", "/home/someone");
    EXPECT_EQ(user_config_path(), fs::path("/home/someone/.config/wexly/config.json"));
}

}  // namespace
}  // namespace wexly
