// What the private origin answers for a path: the settings script or an expanded embedded file.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/app_context.hpp"
#include "core/asset_resolver.hpp"

namespace wexly {

inline constexpr std::string_view kConfigScriptPath = "/wexly-config.js";

struct ServedFile {
  std::string content_type;
  std::string body;  // always expanded, never the stored compressed bytes
};

std::variant<ServedFile, AssetNotFound> serve_path(const AppContext& context, std::string_view request_path);

}  // namespace wexly
