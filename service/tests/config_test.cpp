// Config files: defaults, overrides and one clear message per bad value.
#include "config.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <fstream>

using wexly::ConfigError;
using wexly::testing::TempDir;

namespace {

std::filesystem::path write(const TempDir& dir, const std::string& text) {
    auto path = dir.path() / "config.json";
    std::ofstream(path) << text;
    return path;
}

const char* kMinimal = R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz_0123456789"})";

}  // namespace

TEST(Config, DefaultsAndCommandLineOverrides) {
    TempDir dir;
    auto path = write(dir, kMinimal);
    auto config = wexly::load_config_file(path);
    EXPECT_EQ(config.listen_host, "127.0.0.1");
    EXPECT_EQ(config.listen_port, 8787);
    EXPECT_EQ(config.token_ttl_days, 30);
    EXPECT_EQ(config.workers, 32);
    EXPECT_FALSE(config.static_dir);

    std::string file = path.string();
    const char* argv[] = {"wexly-service", "--config",  file.c_str(),   "--listen", "0.0.0.0:9000",
                          "--db",          "/tmp/x.db", "--static-dir", "/srv/dist"};
    auto overridden = wexly::load_config(9, argv);
    EXPECT_EQ(overridden.listen_host, "0.0.0.0");
    EXPECT_EQ(overridden.listen_port, 9000);
    EXPECT_EQ(overridden.db_path, "/tmp/x.db");
    EXPECT_EQ(overridden.static_dir, std::filesystem::path("/srv/dist"));
}

TEST(Config, BadFilesAndValuesNameTheProblem) {
    TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "JSON object"},
        {R"({"api_key": "abcdefghijklmnopqrstuvwxyz"})", "db_path"},
        {R"({"db_path": "/tmp/w.db", "api_key": "short"})", "api_key"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz", "listen": "nowhere"})",
         "nowhere"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz", "listen": "h:70000"})", "port"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz", "workers": 0})", "workers"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz", "allowed_origins": "*"})",
         "allowed_origins"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnopqrstuvwxyz", "demo_email": "d@e.com"})",
         "demo_password"},
    };
    for (const auto& [text, mention] : cases) {
        auto path = write(dir, text);
        try {
            wexly::load_config_file(path);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(mention), std::string::npos) << error.what();
        }
    }
    const char* no_config[] = {"wexly-service"};
    EXPECT_THROW(wexly::load_config(1, no_config), ConfigError);
    const char* missing_file[] = {"wexly-service", "--config", "/nonexistent/wexly.json"};
    EXPECT_THROW(wexly::load_config(3, missing_file), ConfigError);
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
