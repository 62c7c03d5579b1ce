// The rules of config.json and the environment, shared by the desktop host and the service.
#include "wexly/user_config.hpp"

#include <gtest/gtest.h>

#include "scoped_environment.hpp"

namespace wexly {
namespace {

using testing_config::ScopedEnvironment;

const std::string kKey = "abcdefghijklmnopqrstuvwxyz_0123456789";
const std::string kRequired = R"("db_path": "/tmp/w.db", "api_key": ")" + kKey + "\"";

std::string file_with(const std::string& members) {
    return "{" + kRequired + (members.empty() ? "" : ", " + members) + "}";
}

// No variable of the test's surroundings may change what a file means.
class UserConfigTest : public testing::Test {
protected:
    void SetUp() override {
        environment_.set("WEXLY_API_KEY", std::nullopt);
        environment_.set("WEXLY_DEMO_PASSWORD", std::nullopt);
    }
    ScopedEnvironment environment_;
};

TEST_F(UserConfigTest, DefaultsFillWhatTheFileLeavesOut) {
    const auto config = parse_config(file_with(""));
    EXPECT_EQ(config.listen_host, "127.0.0.1");
    EXPECT_EQ(config.listen_port, 8787);
    EXPECT_EQ(config.secret_key_file, "/tmp/w.db.key");
    EXPECT_EQ(config.token_ttl_days, 30);
    EXPECT_EQ(config.workers, 32);
    EXPECT_FALSE(config.static_dir);
    EXPECT_EQ(config.demo_email, "");
    EXPECT_TRUE(config.allowed_origins.empty());
}

TEST_F(UserConfigTest, KeepsEverySettingOfAFullFile) {
    const auto config = parse_config(file_with(R"("listen": "[::1]:9123", "demo_email": "demo@example.com",
        "demo_password": "pw", "static_dir": "/srv/dist", "allowed_origins": ["wexly://localhost"],
        "allowed_hosts": ["wexly.example.com"], "secret_key_file": "/tmp/k", "token_ttl_days": 7,
        "workers": 4, "unknown": {"ignored": true}, "stray": null)"));
    EXPECT_EQ(config.listen_host, "::1");
    EXPECT_EQ(config.listen_port, 9123);
    EXPECT_EQ(listen_address(config), "[::1]:9123");
    EXPECT_EQ(config.api_key, kKey);
    EXPECT_EQ(config.demo_email, "demo@example.com");
    EXPECT_EQ(config.demo_password, "pw");
    EXPECT_EQ(config.static_dir, std::filesystem::path("/srv/dist"));
    EXPECT_EQ(config.allowed_origins, std::vector<std::string>{"wexly://localhost"});
    EXPECT_EQ(config.allowed_hosts, std::vector<std::string>{"wexly.example.com"});
    EXPECT_EQ(config.secret_key_file, "/tmp/k");
    EXPECT_EQ(config.token_ttl_days, 7);
    EXPECT_EQ(config.workers, 4);
}

TEST_F(UserConfigTest, ListenTakesAnyHostAndPortZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.0.0.0:0", "0.0.0.0:0"},
        {"localhost:1", "localhost:1"},
        {"[2001:db8::1]:443", "[2001:db8::1]:443"},
        {"wexly.example.com:65535", "wexly.example.com:65535"}};
    for (const auto& [listen, address] : cases) {
        Config config;
        apply_listen(config, listen);
        EXPECT_EQ(listen_address(config), address);
    }
}

const std::string kDeeplyNested = R"({"nested": )" + std::string(100, '[') + std::string(100, ']') + "}";

TEST_F(UserConfigTest, EveryBadValueIsRefusedByName) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "not valid JSON"},
        {"{not json", "not valid JSON"},
        {"{\"api_key\": \"\xff\"}", "not valid JSON"},
        {"[]", "JSON object"},
        {"\"text\"", "JSON object"},
        {kDeeplyNested, "nested deeper than 64 levels"},
        {R"({"api_key": "abcdefghijklmnopqrstuvwxyz"})", "\"db_path\" is required"},
        {R"({"db_path": "/tmp/w.db"})", "\"api_key\" must be at least 16"},
        {R"({"db_path": "/tmp/w.db", "api_key": "short"})", "\"api_key\" must be at least 16"},
        {R"({"db_path": "/tmp/w.db", "api_key": "abcdefghijklmnop qrstuvwxyz"})", "\"api_key\" must"},
        {file_with(R"("api_key": ["k"])"), "\"api_key\" must be a text"},
        {file_with(R"("demo_password": 12)"), "\"demo_password\" must be a text"},
        {file_with(R"("demo_email": "d@e.com")"), "must be set together"},
        {file_with(R"("demo_password": "pw")"), "must be set together"},
        {file_with(R"("listen": 8787)"), "\"listen\" must be a text"},
        {file_with(R"("listen": "nowhere")"), "\"listen\" must be HOST:PORT with a port from 0 to 65535"},
        {file_with(R"("listen": "127.0.0.1")"), "not \"127.0.0.1\""},
        {file_with(R"("listen": "127.0.0.1:")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": ":80")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "h:70000")"), "port"},
        {file_with(R"("listen": "h:-1")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "evil.test/x:80")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "a b:80")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "user@host:80")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "[::1:8787")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("listen": "[::1]]:8787")"), "\"listen\" must be HOST:PORT"},
        {file_with(R"("workers": 0)"), "\"workers\" must be a whole number from 1 to 1024"},
        {file_with(R"("workers": 2.5)"), "\"workers\""},
        {file_with(R"("token_ttl_days": 4000)"), "\"token_ttl_days\""},
        {file_with(R"("allowed_origins": "*")"), "\"allowed_origins\" must be a list of texts"},
        {file_with(R"("allowed_origins": [1])"), "\"allowed_origins\" must be a list of texts"},
        {file_with(R"("allowed_hosts": ["https://wexly.example.com"])"),
         "\"allowed_hosts\" takes host names"},
        {file_with(R"("allowed_hosts": ["wexly.example.com:443"])"), "\"allowed_hosts\" takes host names"},
        {file_with(R"("static_dir": false)"), "\"static_dir\" must be a text"},
    };
    for (const auto& [text, mention] : cases) {
        try {
            parse_config(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(mention), std::string::npos)
                << "for " << text << ": " << error.what();
        }
    }
}

TEST_F(UserConfigTest, TheEnvironmentsSecretsReplaceTheFilesAndMeetTheSameRules) {
    const auto file = file_with(R"("demo_email": "demo@example.com", "demo_password": "from the file")");
    environment_.set("WEXLY_API_KEY", "key_from_the_environment_0123");
    environment_.set("WEXLY_DEMO_PASSWORD", "password from the environment");
    auto config = parse_config(file);
    EXPECT_EQ(config.api_key, "key_from_the_environment_0123");
    EXPECT_EQ(config.demo_password, "password from the environment");

    // The file may leave its secrets to the environment.
    config = parse_config(R"({"db_path": "/tmp/w.db", "demo_email": "demo@example.com"})");
    EXPECT_EQ(config.api_key, "key_from_the_environment_0123");
    EXPECT_EQ(config.demo_password, "password from the environment");

    // An empty variable leaves the file's value.
    environment_.set("WEXLY_API_KEY", "");
    EXPECT_EQ(parse_config(file).api_key, kKey);

    environment_.set("WEXLY_API_KEY", "too short");
    EXPECT_THROW(parse_config(file), ConfigError);
}

}  // namespace
}  // namespace wexly
