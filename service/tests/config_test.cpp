// The service's command line over the shared config file, and start failures that come from settings.
#include "command_line.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using wexly::ConfigError;
using wexly::testing::TempDir;

namespace {

std::filesystem::path write(const TempDir& dir, const char* name, const std::string& text) {
    auto path = dir.path() / name;
    std::ofstream(path) << text;
    return path;
}

const char* kMinimal = R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz_0123456789"})";

}  // namespace

TEST(Config, CommandLineOverridesTheFile) {
    TempDir dir;
    std::string file = write(dir, "config.json", kMinimal).string();
    const char* plain[] = {"wexly-service", "--config", file.c_str()};
    auto config = wexly::read_command_line(3, plain).config;
    EXPECT_EQ(config.listen_host, "127.0.0.1");
    EXPECT_EQ(config.listen_port, 8787);
    EXPECT_EQ(config.db_path, "/tmp/w.db");
    EXPECT_FALSE(config.static_dir);

    const char* argv[] = {"wexly-service", "--config",  file.c_str(),   "--listen", "0.0.0.0:9000",
                          "--db",          "/tmp/x.db", "--static-dir", "/srv/dist"};
    auto overridden = wexly::read_command_line(9, argv).config;
    EXPECT_EQ(overridden.listen_host, "0.0.0.0");
    EXPECT_EQ(overridden.listen_port, 9000);
    EXPECT_EQ(overridden.db_path, "/tmp/x.db");
    EXPECT_EQ(overridden.static_dir, std::filesystem::path("/srv/dist"));
}

TEST(Config, BadCommandLinesNameTheProblem) {
    TempDir dir;
    std::string file = write(dir, "config.json", kMinimal).string();
    std::string broken = write(dir, "broken.json", "{not json").string();
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"wexly-service"}, "missing --config FILE"},
        {{"wexly-service", "--config"}, "option --config needs a value"},
        {{"wexly-service", "--config", "/nonexistent/wexly.json"}, "/nonexistent/wexly.json does not exist"},
        {{"wexly-service", "--config", broken.c_str()}, "is malformed: not valid JSON"},
        {{"wexly-service", "--config", file.c_str(), "--listen", "h:70000"}, "\"listen\" must be HOST:PORT"},
        {{"wexly-service", "--config", file.c_str(), "--api-key", "k"}, "unknown option --api-key"},
    };
    for (const auto& [argv, mention] : cases) {
        try {
            wexly::read_command_line(static_cast<int>(argv.size()), argv.data());
            ADD_FAILURE() << "accepted: " << mention;
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(mention), std::string::npos) << error.what();
        }
    }
}

TEST(Config, APortInUseIsAClearStartFailure) {
    wexly::testing::TestServer running;
    auto config = running.config();
    config.listen_port = running.port();
    TempDir other;
    config.db_path = other.path() / "other.db";
    config.secret_key_file = other.path() / "other.key";
    wexly::App app(config);
    try {
        app.bind();
        ADD_FAILURE() << "bound a port in use";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::to_string(running.port())), std::string::npos);
    }
}

TEST(Config, SecretKeyFileIsCreatedPrivate) {
    wexly::testing::TestServer server;
    auto status = std::filesystem::status(server.config().secret_key_file);
    EXPECT_EQ(status.permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
