// What the private origin answers for a path: an expanded embedded file, or the settings script's stand-in.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/app_context.hpp"
#include "core/asset_resolver.hpp"

namespace wexly {

// The document shell names this script, which the service fills in for a plain browser. Here the settings are
// put into the app's own top frame by the host instead, so no other origin can read them with a script tag;
// the address answers a script that sets nothing.
inline constexpr std::string_view kConfigScriptPath = "/wexly-config.js";
inline constexpr std::string_view kConfigScriptStandIn =
    "// The desktop window receives its settings from the host.\n";

struct ServedFile {
    std::string content_type;
    std::string body;  // always expanded, never the stored compressed bytes
};

std::variant<ServedFile, AssetNotFound> serve_path(const AppContext& context, std::string_view request_path);

}  // namespace wexly
