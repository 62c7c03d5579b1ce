// Decides every navigation of the view: the app's origin stays, web addresses go to the system's browser,
// anything else is refused; no window is ever opened.
#pragma once

#include "platform/gtk/session.hpp"

namespace wexly::gtk {

void connect_navigation_policy(WebKitWebView* web_view, Session& session);

}  // namespace wexly::gtk
