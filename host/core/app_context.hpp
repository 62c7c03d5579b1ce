// Everything the host decides before the window exists: configuration, embedded files, permission rules.
#pragma once

#include <filesystem>
#include <string>

#include "core/bridge.hpp"
#include "core/embedded_assets.hpp"
#include "core/identity.hpp"

namespace wexly {

struct AppContext {
    WindowSettings window;
    AssetTable assets;
    PermissionRules permissions;
    std::string config_script;   // run in the app's own top frame before its scripts; never served
    std::string content_policy;  // the Content-Security-Policy of every answer of the private origin
};

// No configuration file: no settings script, so the client's build-time values apply. Throws ConfigError
// when the file is refused or names a service the window cannot use.
AppContext build_app_context(AssetTable assets, const std::filesystem::path& config_path);

}  // namespace wexly
