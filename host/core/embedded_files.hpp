// Files compiled into the host verbatim by the build's embed step (see host/CMakeLists.txt), one symbol each.
#pragma once

#include <string_view>

namespace wexly {

extern const std::string_view kGtkBridgeScript;         // platform/gtk/bridge.js
extern const std::string_view kGtkBridgeRelayScript;    // platform/gtk/bridge_relay.js
extern const std::string_view kGtkFirstScreenScript;    // platform/gtk/first_screen.js
extern const std::string_view kLinkInterceptionScript;  // core/link_interception.js
extern const std::string_view kWindowIconPng;           // icons/128x128.png

}  // namespace wexly
