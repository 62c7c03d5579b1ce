// What the engine's C callbacks reach through their user-data pointer: the context, the callbacks, the view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/webview_app.hpp"

namespace wexly::gtk {

struct Session {
    const AppContext* context;
    const AppCallbacks* callbacks;
    WebKitWebView* web_view = nullptr;
    GtkWidget* window = nullptr;
    bool revealed = false;
    bool draw_timer_started = false;
    bool probed = false;
};

}  // namespace wexly::gtk
