// The window stays hidden until the page's first screen is drawn, so the first frame a person sees is the
// real one; a page that never says so, fails to load or loses its web process is shown all the same.
#include "platform/gtk/window_reveal.hpp"

#include <gtk/gtk.h>

#include "core/embedded_files.hpp"
#include "platform/gtk/page_content.hpp"

namespace wexly::gtk {

namespace {

// Several events race to show the hidden window: the page's first-screen message, a failed load, a
// lost web process and two timers. All of them end in reveal(), where the first one wins and the
// rest do nothing. The timers are never cancelled and hold a plain pointer, so the Session must
// outlive them.
constexpr const char* kFirstScreenHandler = "wexlyFirstScreen";

void reveal(Session& session) {
    // Without a window yet, `revealed` stays false, so a later event can still show it.
    if (session.revealed || !session.window) return;
    session.revealed = true;
    gtk_widget_show(session.window);
    gtk_widget_grab_focus(GTK_WIDGET(session.web_view));
}

void on_first_screen_drawn(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
    reveal(*static_cast<Session*>(data));
}

gboolean on_timeout(gpointer data) {
    reveal(*static_cast<Session*>(data));
    return G_SOURCE_REMOVE;
}

void reveal_after(Session& session, std::chrono::milliseconds timeout) {
    g_timeout_add(static_cast<guint>(timeout.count()), on_timeout, &session);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto& session = *static_cast<Session*>(data);
    // Only the first committed document starts the timer; later navigations do not add another.
    if (event != WEBKIT_LOAD_COMMITTED || session.draw_timer_started) return;
    session.draw_timer_started = true;
    reveal_after(session, kDrawTimeout);
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
    reveal(*static_cast<Session*>(data));
    // FALSE lets the engine go on with its own handling of the failure.
    return FALSE;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    reveal(*static_cast<Session*>(data));
}

}  // namespace

void reveal_window_when_drawn(WebKitUserContentManager* manager, Session& session) {
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kFirstScreenHandler,
                                                                         kHostWorld);
    // The name after "::" must match kFirstScreenHandler.
    g_signal_connect(manager, "script-message-received::wexlyFirstScreen", G_CALLBACK(on_first_screen_drawn),
                     &session);
    add_top_frame_script(manager, kGtkFirstScreenScript, kHostWorld);
}

void reveal_window_at_the_latest(Session& session) {
    // The view must already be set in the session, as the signals are connected to it.
    g_signal_connect(session.web_view, "load-changed", G_CALLBACK(on_load_changed), &session);
    g_signal_connect(session.web_view, "load-failed", G_CALLBACK(on_load_failed), &session);
    g_signal_connect(session.web_view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                     &session);
    // The earlier deadline counts: a document arriving after 3 s is shown by 13 s, one arriving
    // after 15 s by 20 s, not 25 s.
    reveal_after(session, kStartTimeout);
}

}  // namespace wexly::gtk
