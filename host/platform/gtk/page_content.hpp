// What the host adds to the app's page: the bridge and its message handler, the settings and the page
// scripts, all for the top frame of the app's own origin only.
#pragma once

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/session.hpp"

namespace wexly::gtk {

GObjectPtr<WebKitUserContentManager> make_page_content(Session& session);

}  // namespace wexly::gtk
