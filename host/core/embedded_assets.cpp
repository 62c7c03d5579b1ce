// Lookup and Brotli expansion of embedded files.
#include "core/embedded_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <stdexcept>

namespace wexly {

// Finds an embedded file by binary search, which needs the table sorted by key, and expands its
// Brotli bytes in one call; the pointer returned refers into the table's own storage.
const EmbeddedAsset* find_asset(AssetTable table, std::string_view key) {
    const auto it = std::ranges::lower_bound(table, key, {}, &EmbeddedAsset::key);
    return it != table.end() && it->key == key ? &*it : nullptr;
}

std::string expand_asset(const EmbeddedAsset& asset) {
    std::string out(asset.expanded_size, '\0');
    std::size_t out_size = out.size();
    const auto result = BrotliDecoderDecompress(asset.compressed.size(),
                                                reinterpret_cast<const uint8_t*>(asset.compressed.data()),
                                                &out_size, reinterpret_cast<uint8_t*>(out.data()));
    // The decoder replaces the capacity in out_size with the bytes written, so a stream that
    // decodes well but short is still caught.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != asset.expanded_size) {
        throw std::runtime_error("embedded file is damaged: " + std::string(asset.key));
    }
    return out;
}

}  // namespace wexly
