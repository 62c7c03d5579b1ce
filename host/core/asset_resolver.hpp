// Answers a request path of the private origin from the embedded table; every non-file path gets the shell.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/embedded_assets.hpp"

namespace wexly {

struct AssetNotFound {
    std::string message;  // "asset not found: {path}"
};

using Resolution = std::variant<const EmbeddedAsset*, AssetNotFound>;

// The query and fragment of the path play no part.
Resolution resolve_asset(AssetTable table, std::string_view request_path);

}  // namespace wexly
