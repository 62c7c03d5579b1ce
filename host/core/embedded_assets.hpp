// The client's files as compiled into the executable: Brotli-compressed bytes keyed by "/path".
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace wexly {

struct EmbeddedAsset {
    std::string_view key;  // "/index.html", "/assets/index-abc.js", ...
    std::string_view content_type;
    std::string_view compressed;
    std::size_t expanded_size;
};

// Sorted by key, as the table generator writes it.
using AssetTable = std::span<const EmbeddedAsset>;

// The table generated from dist/ at build time.
AssetTable embedded_client_assets();

const EmbeddedAsset* find_asset(AssetTable table, std::string_view key);

// Throws std::runtime_error when the stored bytes do not expand to the recorded size.
std::string expand_asset(const EmbeddedAsset& asset);

}  // namespace wexly
