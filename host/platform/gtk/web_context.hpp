// The engine's context: the profile folders private to the user, the web process sandbox, the app's scheme.
#pragma once

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/session.hpp"

namespace wexly::gtk {

// Throws std::runtime_error when the profile folders cannot be made private.
GObjectPtr<WebKitWebContext> make_web_context(Session& session);

}  // namespace wexly::gtk
