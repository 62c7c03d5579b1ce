// The rules of config.json and the environment, shared by the desktop host and the service.
#include "wexly/user_config.hpp"

#include <gtest/gtest.h>

#include "scoped_environment.hpp"

namespace wexly {
namespace {

using testing_config::ScopedEnvironment;

// Feeds JSON texts to parse_config and checks the resulting Config, or the message of the
// ConfigError when a text is refused. file_with wraps extra members around a valid minimum, so an
// accepted file needs only the settings under test and a refused one has a single fault. The
// fixture clears the two secret variables before each test, because parse_config reads them as
// well as the text. Refusals run through expect_refused, which looks for a fragment of the
// message, not the whole of it.
const std::string kKey = "abcdefghijklmnopqrstuvwxyz_0123456789";
// Members only, without braces, so that file_with can add more. It is built from kKey at start-up,
// and objects in one file are initialized from top to bottom, so kKey has to stay above it.
const std::string kRequired = R"("db_path": "/tmp/w.db", "api_key": ")" + kKey + "\"";

// With no members there is no comma, since JSON refuses a trailing one. A member that repeats a
// required name comes second and is the one that counts: the "api_key": ["k"] case below is
// refused for its list, although a valid key stands before it.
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
    // Its destructor undoes the changes after each test, latest first. That order matters when a
    // test sets a variable SetUp has already removed: the removal is restored first, then the
    // value from before the test.
    ScopedEnvironment environment_;
};

TEST_F(UserConfigTest, DefaultsFillWhatTheFileLeavesOut) {
    const auto config = parse_config(file_with(""));
    EXPECT_EQ(config.listen_host, "127.0.0.1");
    EXPECT_EQ(config.listen_port, 8787);
    // Not set in the file, so it is derived from db_path by appending ".key".
    EXPECT_EQ(config.secret_key_file, "/tmp/w.db.key");
    EXPECT_EQ(config.token_ttl_days, 30);
    EXPECT_EQ(config.trash_days, 30);
    EXPECT_EQ(config.workers, 32);
    EXPECT_FALSE(config.static_dir);
    EXPECT_EQ(config.demo_email, "");
    EXPECT_TRUE(config.allowed_origins.empty());
}

TEST_F(UserConfigTest, KeepsEverySettingOfAFullFile) {
    // The unknown object and the null "stray" are there to show that unrecognized members do not
    // cause a refusal.
    const auto config = parse_config(file_with(R"("listen": "[::1]:9123", "demo_email": "demo@example.com",
        "demo_password": "pw", "static_dir": "/srv/dist", "allowed_origins": ["wexly://localhost"],
        "allowed_hosts": ["wexly.example.com"], "secret_key_file": "/tmp/k", "token_ttl_days": 7, "trash_days": 5,
        "workers": 4, "unknown": {"ignored": true}, "stray": null)"));
    // The brackets around an IPv6 address belong to the "listen" syntax, not to the host.
    // listen_address puts them back, otherwise the port would look like one more group of the
    // address.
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
    EXPECT_EQ(config.trash_days, 5);
    EXPECT_EQ(config.workers, 4);
}

// A round trip: apply_listen splits the text into host and port, and listen_address has to join
// them into the same text. Ports 0 and 65535 are the two ends of the accepted range. In
// "[2001:db8::1]:443" only the colon after the bracket separates the port.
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

// Each file text must be refused with a message that contains its mention.
template <std::size_t N>
void expect_refused(const std::pair<std::string, std::string> (&cases)[N]) {
    for (const auto& [text, mention] : cases) {
        try {
            parse_config(text);
            // Does not stop the loop, so one run reports every text that was wrongly accepted. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(mention), std::string::npos)
                << "for " << text << ": " << error.what();
        }
    }
}

// The brackets balance, so this is valid JSON and only its depth can be refused: 100 lists inside
// one object are well past the limit of 64.
const std::string kDeeplyNested = R"({"nested": )" + std::string(100, '[') + std::string(100, ']') + "}";

TEST_F(UserConfigTest, EveryBadValueIsRefusedByName) {
    // Each row pairs a file text with a fragment of the expected message. The byte 0xff cannot
    // occur in UTF-8, so that text fails as JSON before its key is looked at. A missing "api_key"
    // gets the same message as a short one. The key with a space has 27 characters, so it is
    // refused for the space and not for its length. The last "listen" rows leave a bracket
    // unmatched.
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
    expect_refused(cases);
}

// "database_url" names a SQLite file (as "db_path" does) or a PostgreSQL server.
TEST_F(UserConfigTest, DatabaseUrlNamesTheStore) {
    // Just one of sqlite_path and postgresql_url is filled in each row; the other has to stay
    // empty in the Config.
    struct Case {
        std::string url, sqlite_path, postgresql_url;
    };
    // A bare path and the sqlite: form give the same db_path, with the prefix dropped. A
    // PostgreSQL URL is kept whole, including its query, under either spelling of the scheme.
    const Case cases[] = {
        {"/var/lib/wexly/w.db", "/var/lib/wexly/w.db", ""},
        {"sqlite:/var/lib/wexly/w.db", "/var/lib/wexly/w.db", ""},
        {"postgresql://wexly@db.internal:5432/wexly", "", "postgresql://wexly@db.internal:5432/wexly"},
        {"postgres://db.internal/wexly?sslmode=require", "", "postgres://db.internal/wexly?sslmode=require"},
    };
    for (const auto& c : cases) {
        // The key file is named here because a PostgreSQL store has no database path to derive it
        // from.
        const auto config =
            parse_config(R"({"api_key": ")" + kKey + R"(", "secret_key_file": "/etc/wexly/key",
            "database_pool_size": 12, "database_url": ")" +
                         c.url + "\"}");
        EXPECT_EQ(config.db_path, c.sqlite_path) << c.url;
        EXPECT_EQ(config.postgresql_url, c.postgresql_url) << c.url;
        EXPECT_EQ(config.database_pool_size, 12);
    }
    // Zero stands for a size the file did not set. It cannot be confused with a written one, since
    // a "database_pool_size" of 0 is refused.
    EXPECT_EQ(parse_config(file_with("")).database_pool_size, 0) << "sized by the workers";
}

TEST_F(UserConfigTest, BadDatabaseSettingsAreRefusedWithoutShowingTheUrl) {
    // Left open after the comma; each row adds its members and the closing brace.
    const std::string key = R"({"api_key": ")" + kKey + "\", ";
    // The second row has no database path, so no key file can be derived and one has to be named.
    // The fourth sets both ways of naming the store, because file_with already brings a "db_path".
    const std::pair<std::string, std::string> cases[] = {
        {key + R"("secret_key_file": "/k", "database_url": "mysql://wexly:hunter2@db/wexly"})",
         "\"database_url\" must be a file path, sqlite:PATH or postgresql://"},
        {key + R"("database_url": "postgresql://wexly:hunter2@db/wexly"})",
         "\"secret_key_file\" is required"},
        {key + R"("database_url": "sqlite:"})", "\"database_url\" sqlite: needs a file path"},
        {file_with(R"("database_url": "/tmp/other.db")"), "set \"database_url\" or \"db_path\", not both"},
        {file_with(R"("database_pool_size": 0)"), "\"database_pool_size\" must be a whole number from 1"},
    };
    expect_refused(cases);
    // A second pass over the same rows, looking for the password from the URLs. A text that was
    // accepted would slip through here unnoticed, but expect_refused has already failed the test
    // in that case.
    for (const auto& [text, mention] : cases) {
        try {
            parse_config(text);
        } catch (const ConfigError& error) {
            EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
        }
    }
}

TEST_F(UserConfigTest, AssistantDefaultsToTheBuiltInEngineAndKeepsAModelServersSettings) {
    const auto builtin = parse_config(file_with("")).assistant;
    EXPECT_EQ(builtin.engine, AssistantConfig::Engine::builtin);
    EXPECT_EQ(builtin.timeout_s, 30);
    EXPECT_EQ(builtin.max_tokens, 1024);
    EXPECT_EQ(builtin.api_key_env, "");

    // "api_key_env" carries the name of a variable, not the key, and the Config keeps that name as
    // it is.
    const auto model = parse_config(file_with(R"("assistant": {"engine": "openai",
        "base_url": "http://127.0.0.1:11434/v1/", "model": "llama3.2", "api_key_env": "WEXLY_MODEL_KEY",
        "timeout_s": 12, "max_tokens": 300})"))
                           .assistant;
    EXPECT_EQ(model.engine, AssistantConfig::Engine::openai);
    EXPECT_FALSE(model.server.https);
    EXPECT_EQ(model.server.host, "127.0.0.1");
    EXPECT_EQ(model.server.port, "11434");
    // The slash at the end of "/v1/" is dropped.
    EXPECT_EQ(model.server.path, "/v1");
    EXPECT_EQ(model.model, "llama3.2");
    EXPECT_EQ(model.api_key_env, "WEXLY_MODEL_KEY");
    EXPECT_EQ(model.timeout_s, 12);
    EXPECT_EQ(model.max_tokens, 300);
}

TEST_F(UserConfigTest, ModelServerAddressesAreReadIntoTheirParts) {
    struct Case {
        const char* url;
        bool https;
        const char* host;
        const char* port;
        const char* path;
        const char* address;
    };
    // A missing port follows the scheme: 443 for https, 80 for http. A path of just "/" becomes
    // empty. The host loses its IPv6 brackets, and address() adds them again before the port.
    const Case cases[] = {
        {"http://localhost:8080", false, "localhost", "8080", "", "localhost:8080"},
        {"https://models.example.com/v1", true, "models.example.com", "443", "/v1", "models.example.com:443"},
        {"http://[::1]:11434/openai/v1", false, "::1", "11434", "/openai/v1", "[::1]:11434"},
        {"http://10.0.0.7/", false, "10.0.0.7", "80", "", "10.0.0.7:80"},
    };
    for (const auto& c : cases) {
        // A new object for each row, so no part can be left over from the row before.
        ModelServerUrl url;
        // Stops the test at the first URL that is not parsed, since its parts would mean nothing.
        ASSERT_TRUE(parse_model_server_url(c.url, url)) << c.url;
        EXPECT_EQ(url.https, c.https) << c.url;
        EXPECT_EQ(url.host, c.host) << c.url;
        EXPECT_EQ(url.port, c.port) << c.url;
        EXPECT_EQ(url.path, c.path) << c.url;
        EXPECT_EQ(url.address(), c.address) << c.url;
    }
}

TEST_F(UserConfigTest, EveryBadAssistantValueIsRefusedByName) {
    const auto with = [](const std::string& assistant) { return file_with(R"("assistant": )" + assistant); };
    // Valid engine and model, ending in a comma, so that the "base_url" each row appends is the
    // only fault.
    const std::string openai = R"("engine": "openai", "model": "m", )";
    // Unlike "listen", a model server's port may not be 0. The row with only a "base_url" names no
    // engine, yet the address is still checked; it fails for lack of a scheme. A variable name may
    // hold no dashes and may not start with a digit. A "timeout_s" of "30" is a text, and is not
    // converted to a number.
    const std::pair<std::string, std::string> cases[] = {
        {with("\"openai\""), "\"assistant\" must be a JSON object"},
        {with(R"({"engine": "gpt"})"), "in \"assistant\": \"engine\" must be \"builtin\" or \"openai\""},
        {with(R"({"engine": "openai", "model": "m"})"), "\"base_url\" is required"},
        {with(R"({"engine": "openai", "base_url": "http://127.0.0.1:1"})"), "\"model\" is required"},
        {with("{" + openai + R"("base_url": "ftp://127.0.0.1/v1"})"), "\"base_url\" must be http://"},
        {with("{" + openai + R"("base_url": "http://user:pw@127.0.0.1/v1"})"), "without credentials"},
        {with("{" + openai + R"("base_url": "http://127.0.0.1/v1?x=1"})"), "\"base_url\" must"},
        {with("{" + openai + R"("base_url": "http://127.0.0.1:0"})"), "\"base_url\" must"},
        {with("{" + openai + R"("base_url": "http://127.0.0.1:99999"})"), "\"base_url\" must"},
        {with("{" + openai + R"("base_url": "http://:80"})"), "\"base_url\" must"},
        {with("{" + openai + R"("base_url": "http://[::1/v1"})"), "\"base_url\" must"},
        {with("{" + openai + R"("base_url": "http://a b/v1"})"), "\"base_url\" must"},
        {with(R"({"base_url": "127.0.0.1:11434"})"), "\"base_url\" must"},
        {with(R"({"api_key_env": "sk-live-0123456789"})"),
         "\"api_key_env\" must name an environment variable"},
        {with(R"({"api_key_env": "1KEY"})"), "\"api_key_env\" must name"},
        {with(R"({"timeout_s": 0})"), "\"timeout_s\" must be a whole number from 1 to 600"},
        {with(R"({"timeout_s": "30"})"), "\"timeout_s\""},
        {with(R"({"max_tokens": -5})"), "\"max_tokens\" must be a whole number from 1"},
        {with(R"({"model": 7})"), "\"model\" must be a text"},
    };
    expect_refused(cases);
}

TEST_F(UserConfigTest, TheEnvironmentsSecretsReplaceTheFilesAndMeetTheSameRules) {
    const auto file = file_with(R"("demo_email": "demo@example.com", "demo_password": "from the file")");
    // At 29 characters and without spaces, this key meets the same rule as one from the file.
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

    // The file's key is valid, but the variable has replaced it by the time the rule is applied. A
    // bad variable is therefore an error and does not fall back to the file.
    environment_.set("WEXLY_API_KEY", "too short");
    EXPECT_THROW(parse_config(file), ConfigError);
}

}  // namespace
}  // namespace wexly
