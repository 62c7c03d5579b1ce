// Starts the real service on a free loopback port with a temporary database, for HTTP tests: a
// SQLite file, or a schema of its own on the PostgreSQL test server.
#pragma once

#include "app.hpp"
#include "test_store.hpp"
#include "wexly/user_config.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace wexly::testing {

inline constexpr const char* kTestApiKey = "test_api_key_0123456789_abcdefghijklmnopqrstuvwxyz_ABCDEFGH";
inline constexpr const char* kTestPassword = "correct horse battery";

// A fresh temporary directory, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Account {
    std::string id;
    std::string email;
    std::string token;
};

class TestServer {
public:
    // `adjust` may change the config before the server starts (demo account, origins, static dir...).
    explicit TestServer(std::function<void(Config&)> adjust = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Stops and starts the service again on the same database and key file; `while_stopped`
    // may change the files in between.
    void restart(const std::function<void()>& while_stopped = {});

    int port() const { return port_; }
    const Config& config() const { return config_; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    // Where the service keeps its records, for tests that look at them directly.
    StoreLocation store() const { return {config_.db_path, config_.postgresql_url}; }

    // A client that sends the API key on every request.
    std::unique_ptr<httplib::Client> client() const;
    // The same, also signed in with the token.
    std::unique_ptr<httplib::Client> client(const std::string& token) const;

    // Registers a fresh account (unique e-mail unless given) and returns its token.
    Account register_user(const std::string& email = "", const std::string& full_name = "Test User");
    std::string login(const std::string& email, const std::string& password = kTestPassword);

private:
    void start();
    void stop();

    TempDir dir_;
    std::optional<ScratchSchema> schema_;
    Config config_;
    std::unique_ptr<App> app_;
    std::thread thread_;
    int port_ = 0;
};

// Parses a response body, failing the test with the body text when it is not JSON.
nlohmann::json json_of(const httplib::Result& result);

// JSON request helpers.
httplib::Result post_json(httplib::Client& client, const std::string& path, const nlohmann::json& body);
httplib::Result put_json(httplib::Client& client, const std::string& path, const nlohmann::json& body);
httplib::Result patch_json(httplib::Client& client, const std::string& path, const nlohmann::json& body);

}  // namespace wexly::testing
