// The page's settings script: one assignment, every value escaped, unset values left out.
#include "wexly/config_script.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wexly {
namespace {

// Compares the script that config_script builds from a Config and an optional service URL. One
// test pins the exact text for a given URL, for none, and for an empty Config; the other cuts the
// JSON back out of the script and parses it, to show that awkward values survive unchanged.
Config with_secrets(std::string api_key, std::string demo_email, std::string demo_password) {
    Config config;
    config.api_key = std::move(api_key);
    config.demo_email = std::move(demo_email);
    config.demo_password = std::move(demo_password);
    return config;
}

TEST(ConfigScript, NamesTheServiceOrThePagesOwnOrigin) {
    const auto config = with_secrets("k_1", "demo@example.com", "pw");
    EXPECT_EQ(config_script(config, "http://127.0.0.1:8787"),
              "window.__WEXLY_CONFIG__ = {\"apiKey\":\"k_1\",\"demoEmail\":\"demo@example.com\","
              "\"demoPassword\":\"pw\",\"serviceUrl\":\"http://127.0.0.1:8787\"};\n");
    EXPECT_EQ(config_script(config, std::nullopt),
              "window.__WEXLY_CONFIG__ = Object.assign({ serviceUrl: window.location.origin }, "
              "{\"apiKey\":\"k_1\",\"demoEmail\":\"demo@example.com\",\"demoPassword\":\"pw\"});\n");
    EXPECT_EQ(config_script(Config{}, std::nullopt),
              "window.__WEXLY_CONFIG__ = Object.assign({ serviceUrl: window.location.origin }, {});\n");
}

TEST(ConfigScript, IsAPlainAssignmentWhateverTheValuesHold) {
    // The values try to end the string, the script element and the line.
    const auto config = with_secrets("k\"</script><script>alert(1)</script>", "d\u2028@x\\", "p\n\x01");
    for (const auto& url :
         {std::optional<std::string>("http://127.0.0.1:1/\");"), std::optional<std::string>()}) {
        const auto script = config_script(config, url);
        // These bytes are U+2028 in UTF-8, which older JavaScript engines treat as a line end
        // inside a string literal.
        EXPECT_EQ(script.find("\xe2\x80\xa8"), std::string::npos);
        EXPECT_EQ(script.find('\n'), script.size() - 1);
        // Without a URL the first brace opens the serviceUrl default, so the search starts after
        // its closing brace and finds the settings object.
        const auto open = script.find('{', url ? 0 : script.find("}, ") + 1);
        const auto object = nlohmann::json::parse(script.substr(open, script.rfind('}') - open + 1));
        EXPECT_EQ(object["apiKey"], config.api_key);
        EXPECT_EQ(object["demoEmail"], config.demo_email);
        EXPECT_EQ(object["demoPassword"], config.demo_password);
        // Without a URL the JSON has no serviceUrl, and both sides become empty.
        EXPECT_EQ(object.value("serviceUrl", ""), url.value_or(""));
    }
}

}  // namespace
}  // namespace wexly
