// What the host adds to the app's page: the bridge and its message handler, the settings and the page
// scripts, all for the top frame of the app's own origin only.
#pragma once

#include <string_view>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/session.hpp"

namespace wexly::gtk {

// The world the host's message handlers and their scripts live in; page scripts run in the default world and
// never see them.
inline constexpr const char* kHostWorld = "wexly-bridge";

GObjectPtr<WebKitUserContentManager> make_page_content(Session& session);

// Runs `script` at document start in the top frame, and only while it shows the app's origin; in `world`, or
// in the page's own world when that is null.
void add_top_frame_script(WebKitUserContentManager* manager, std::string_view script, const char* world);

}  // namespace wexly::gtk
