// The script that hands the client page its settings (window.__WEXLY_CONFIG__), served as
// /wexly-config.js by the service and run before the page's scripts by the desktop host.
#pragma once

#include <optional>
#include <string>

#include "wexly/user_config.hpp"

namespace wexly {

// `service_url` is where the page finds the service; nothing means the page's own origin, for the
// service that serves the client itself. Values that are not set are left out, so the client's
// build-time ones apply.
std::string config_script(const Config& config, const std::optional<std::string>& service_url);

}  // namespace wexly
