// The generated table carries every file of dist/, byte-equal after expansion and with the right type.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/content_type.hpp"
#include "core/embedded_assets.hpp"
#include "tools/dist_files.hpp"

namespace wexly {
namespace {

namespace fs = std::filesystem;

// Compares the asset table built into the program with the dist directory on disk, so both must
// come from the same build of the client. The first test expands each entry and holds it against
// the bytes read here in binary mode, the second checks the order and the lookup, and the third
// the mapping from extension to content type.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EmbeddedClient, EveryFileOfDistRoundTrips) {
    const fs::path dist = WEXLY_DIST_DIR;
    const auto listed = dist_keys(dist);
    const std::set<std::string> files(listed.begin(), listed.end());
    // Without this, an empty directory and an empty table would agree and the test would pass.
    ASSERT_TRUE(files.contains("/index.html"));

    std::set<std::string> keys;
    for (const auto& asset : embedded_client_assets()) {
        keys.insert(std::string(asset.key));
        SCOPED_TRACE(asset.key);
        // The leading slash has to go, since joining an absolute path would discard dist.
        EXPECT_EQ(expand_asset(asset), read_file(dist / asset.key.substr(1)));
        EXPECT_EQ(asset.content_type, content_type_for(asset.key));
    }
    // Equality works both ways: it reports files missing from the table and entries without a
    // file.
    EXPECT_EQ(keys, files);
}

TEST(EmbeddedClient, TableIsSortedForLookup) {
    const auto table = embedded_client_assets();
    EXPECT_TRUE(std::ranges::is_sorted(table, {}, &EmbeddedAsset::key));
    // Compares addresses: the lookup must return the entry of this very table, not an equal copy.
    for (const auto& asset : table) EXPECT_EQ(find_asset(table, asset.key), &asset);
    EXPECT_EQ(find_asset(table, "/no-such-file"), nullptr);
}

struct TypeCase {
    const char* path;
    const char* type;
};

class ContentTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypeTest, FollowsTheExtension) {
    EXPECT_EQ(content_type_for(GetParam().path), GetParam().type);
}

// ".CSS" shows that case is ignored. In "/v1.0/README" the dot belongs to a directory, so the file
// has no extension and gets the generic type.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ContentTypeTest,
    testing::Values(TypeCase{"/index.html", "text/html"}, TypeCase{"/assets/index-bD9.js", "text/javascript"},
                    TypeCase{"/assets/index.CSS", "text/css"}, TypeCase{"/wexly_neu.png", "image/png"},
                    TypeCase{"/wexly.svg", "image/svg+xml"}, TypeCase{"/fonts/a.woff2", "font/woff2"},
                    TypeCase{"/v1.0/README", "application/octet-stream"}));

}  // namespace
}  // namespace wexly
