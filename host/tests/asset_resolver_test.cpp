// How a path of the private origin is answered from a small hand-made table.
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include "core/asset_resolver.hpp"
#include "core/request_handler.hpp"

namespace wexly {
namespace {

struct Case {
    const char* request;
    const char* expected_key;  // nullptr: the request fails
};

class ResolverTest : public testing::TestWithParam<Case> {};

const EmbeddedAsset kTable[] = {
    {"/assets/app.js", "text/javascript", "js", 2},
    {"/docs/index.html", "text/html", "docs", 4},
    {"/index.html", "text/html", "shell", 5},
    {"/settings.html", "text/html", "settings page", 13},
};

TEST_P(ResolverTest, AnswersTheExpectedEntry) {
    const auto& [request, expected_key] = GetParam();
    const auto resolution = resolve_asset(kTable, request);
    const auto* asset = std::get_if<const EmbeddedAsset*>(&resolution);
    ASSERT_NE(asset, nullptr) << request;
    EXPECT_EQ((*asset)->key, expected_key);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolverTest,
    testing::Values(Case{"/", "/index.html"}, Case{"", "/index.html"}, Case{"/index.html", "/index.html"},
                    Case{"/assets/app.js", "/assets/app.js"}, Case{"/settings", "/settings.html"},
                    Case{"/docs", "/docs/index.html"}, Case{"/tasks", "/index.html"},
                    Case{"/tasks?task=7", "/index.html"}, Case{"/assets/app.js?v=2", "/assets/app.js"},
                    Case{"/assets/missing.js", "/index.html"}, Case{"//index.html", "/index.html"},
                    Case{"/../index.html", "/index.html"}));

TEST(Resolver, FailsOnlyWhenEvenTheShellIsMissing) {
    const EmbeddedAsset without_shell[] = {{"/assets/app.js", "text/javascript", "js", 2}};
    EXPECT_TRUE(std::holds_alternative<const EmbeddedAsset*>(resolve_asset(without_shell, "/assets/app.js")));
    const auto resolution = resolve_asset(without_shell, "/settings?tab=profile");
    ASSERT_TRUE(std::holds_alternative<AssetNotFound>(resolution));
    EXPECT_EQ(std::get<AssetNotFound>(resolution).message, "asset not found: settings");
}

std::string brotli(const std::string& text) {
    std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                      reinterpret_cast<const uint8_t*>(text.data()), &size,
                                      reinterpret_cast<uint8_t*>(out.data())));
    out.resize(size);
    return out;
}

TEST(ServePath, AnswersExpandedBytesWithTheEntrysTypeAndNeverTheSettings) {
    const std::string shell = "<!doctype html><title>Wexly Desktop</title>";
    const std::string compressed_shell = brotli(shell);
    const EmbeddedAsset table[] = {{"/index.html", "text/html", compressed_shell, shell.size()}};
    const AppContext context{kMainWindow, table, {}, "window.__WEXLY_CONFIG__ = {\"apiKey\":\"k\"};\n", ""};

    for (const char* path : {"/", "/index.html", "/settings", "/tasks?task=7"}) {
        const auto answer = serve_path(context, path);
        ASSERT_TRUE(std::holds_alternative<ServedFile>(answer)) << path;
        EXPECT_EQ(std::get<ServedFile>(answer).body, shell) << path;
        EXPECT_EQ(std::get<ServedFile>(answer).content_type, "text/html") << path;
    }
    // Any origin may include the address as a classic script, so it answers a script that sets nothing.
    for (const char* path : {"/wexly-config.js", "/wexly-config.js?v=1"}) {
        const auto script = serve_path(context, path);
        ASSERT_TRUE(std::holds_alternative<ServedFile>(script));
        EXPECT_EQ(std::get<ServedFile>(script).body, kConfigScriptStandIn);
        EXPECT_EQ(std::get<ServedFile>(script).content_type, "text/javascript");
    }
}

TEST(ServePath, RefusesAnEntryWhoseStoredBytesAreDamaged) {
    const EmbeddedAsset table[] = {{"/index.html", "text/html", "not brotli at all", 40}};
    const AppContext context{kMainWindow, table, {}, "", ""};
    EXPECT_THROW(serve_path(context, "/"), std::runtime_error);
}

}  // namespace
}  // namespace wexly
