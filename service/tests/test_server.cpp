// TestServer: the real App on a thread, bound to 127.0.0.1 on a port the system picks.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace wexly::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wexly-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place with a unique ending and creates the directory,
    // so it needs a writable buffer, and `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestServer::TestServer(std::function<void(Config&)> adjust) {
    config_.listen_host = "127.0.0.1";
    // Port 0 lets the system choose a free one, so servers can run side by side. start() learns
    // the number from bind().
    config_.listen_port = 0;
    config_.db_path = dir_.path() / "wexly.db";
    config_.secret_key_file = dir_.path() / "secret.key";
    config_.api_key = kTestApiKey;
    config_.allowed_origins = {"wexly://localhost", "http://127.0.0.1:5173"};
    config_.workers = 8;
    if (on_postgresql()) {
        schema_.emplace();
        config_.postgresql_url = schema_->url();
    }
    // Runs after all the defaults, so a test can override any of them, and before start(), which
    // hands the config to App.
    if (adjust) adjust(config_);
    start();
}

// The service must be down before the members go: destroying a joinable thread terminates the
// process, and dir_ deletes the database file.
TestServer::~TestServer() { stop(); }

void TestServer::start() {
    app_ = std::make_unique<App>(config_);
    // Binding comes before the thread starts, so port_ is known by the time client() reads it for
    // the probe.
    port_ = app_->bind();
    // The thread holds a plain pointer, so app_ may be reset only after the join in stop().
    thread_ = std::thread([app = app_.get()] { app->run(); });
    auto probe = client();
    // Up to 200 tries with 10 ms pauses, about two seconds of waiting. An error status counts as
    // an answer too.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (probe->Get("/api/auth/me")) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("test server did not answer");
}

void TestServer::stop() {
    // Makes a second call harmless, such as the destructor's after an earlier stop.
    if (!app_) return;
    app_->stop();
    if (thread_.joinable()) thread_.join();
    app_.reset();
}

// The new start binds again and port_ may change, so clients made earlier should be replaced.
void TestServer::restart(const std::function<void()>& while_stopped) {
    stop();
    if (while_stopped) while_stopped();
    start();
}

std::unique_ptr<httplib::Client> TestServer::client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_default_headers({{"X-API-Key", kTestApiKey}});
    c->set_read_timeout(20, 0);
    return c;
}

std::unique_ptr<httplib::Client> TestServer::client(const std::string& token) const {
    auto c = client();
    // This call replaces the earlier headers, so the API key has to be repeated.
    c->set_default_headers({{"X-API-Key", kTestApiKey}, {"Authorization", "Bearer " + token}});
    return c;
}

Account TestServer::register_user(const std::string& email, const std::string& full_name) {
    // Shared by all servers in the process, and atomic so that parallel callers get different
    // addresses.
    static std::atomic<int> counter{0};
    std::string address = email.empty() ? "user" + std::to_string(++counter) + "@example.com" : email;
    auto c = client();
    auto result = post_json(*c, "/api/auth/register",
                            {{"email", address}, {"password", kTestPassword}, {"full_name", full_name}});
    if (!result || result->status != 201)
        throw std::runtime_error("register failed: " + (result ? result->body : std::string("no answer")));
    auto body = nlohmann::json::parse(result->body);
    return Account{body.at("id"), address, body.at("access_token")};
}

std::string TestServer::login(const std::string& email, const std::string& password) {
    auto c = client();
    auto result = post_json(*c, "/api/auth/login", {{"email", email}, {"password", password}});
    if (!result || result->status != 200)
        throw std::runtime_error("login failed: " + (result ? result->body : std::string("no answer")));
    return nlohmann::json::parse(result->body).at("access_token");
}

// Failures are recorded without stopping the test. With no answer the caller gets a null value, on
// which at() throws.
nlohmann::json json_of(const httplib::Result& result) {
    if (!result) {
        ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
        return nullptr;
    }
    // The last argument turns parse exceptions off, so bad text yields a discarded value to test
    // for.
    auto value = nlohmann::json::parse(result->body, nullptr, false);
    if (value.is_discarded()) ADD_FAILURE() << "not JSON: " << result->body;
    return value;
}

httplib::Result post_json(httplib::Client& client, const std::string& path, const nlohmann::json& body) {
    return client.Post(path, body.dump(), "application/json");
}

httplib::Result put_json(httplib::Client& client, const std::string& path, const nlohmann::json& body) {
    return client.Put(path, body.dump(), "application/json");
}

httplib::Result patch_json(httplib::Client& client, const std::string& path, const nlohmann::json& body) {
    return client.Patch(path, body.dump(), "application/json");
}

}  // namespace wexly::testing
