// The GTK 3 + WebKitGTK 4.1 backend: one window showing the private origin, and the person's input at it.
#include "platform/gtk/gtk_webview_app.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <iostream>

#include "core/embedded_files.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/navigation_policy.hpp"
#include "platform/gtk/page_content.hpp"
#include "platform/gtk/session.hpp"
#include "platform/gtk/web_context.hpp"
#include "platform/gtk/window_reveal.hpp"

namespace wexly::gtk {

namespace {

// Test builds only: prints the probe's result as one line once the first page has loaded.
void on_probe_result(GObject* source, GAsyncResult* result, gpointer) {
    GErrorSlot error;
    GObjectPtr<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
    if (const auto failure = error.take()) {
        std::cout << "wexly-probe-error: " << failure->message << std::endl;
        return;
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    std::cout << "wexly-probe: " << (text ? text.get() : "") << std::endl;
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer data) {
    auto* session = static_cast<Session*>(data);
    if (event != WEBKIT_LOAD_FINISHED || session->probed || !session->callbacks->probe_script) return;
    session->probed = true;
    const auto& body = *session->callbacks->probe_script;
    webkit_web_view_call_async_javascript_function(web_view, body.c_str(), static_cast<gssize>(body.size()),
                                                   nullptr, nullptr, nullptr, nullptr, on_probe_result,
                                                   nullptr);
}

// A press of a mouse button or a key, which the page cannot fake: it lets one link out to the system.
gboolean on_user_input(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Session*>(data)->callbacks->on_user_input();
    return FALSE;
}

// The page's own background behind it from the first frame: what the display server fills the mapped window
// with, what the toolkit draws in it, and what the view shows until the page paints. The window is realized.
void paint_background(GtkWindow* window, WebKitWebView* web_view, std::string_view colour) {
    const std::string text(colour);
    GdkRGBA rgba{};
    if (!gdk_rgba_parse(&rgba, text.c_str())) return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(gtk_widget_get_window(GTK_WIDGET(window)), &rgba);
    G_GNUC_END_IGNORE_DEPRECATIONS
    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    const auto rule = "window { background-color: " + text + "; }";
    gtk_css_provider_load_from_data(css.get(), rule.c_str(), static_cast<gssize>(rule.size()), nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                   GTK_STYLE_PROVIDER(css.get()), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    webkit_web_view_set_background_color(web_view, &rgba);
}

void set_window_icon(GtkWindow* window) {
    GBytesPtr bytes(g_bytes_new_static(kWindowIconPng.data(), kWindowIconPng.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
    if (icon) gtk_window_set_icon(window, icon.get());
}

}  // namespace

std::optional<std::string> GtkWebViewApp::run(const AppContext& context, const AppCallbacks& callbacks) {
    GErrorSlot init_error;
    if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, init_error.out())) {
        const auto error = init_error.take();
        return error ? error->message : "cannot open the display";
    }
    g_set_prgname(std::string(kIdentity.package_name).c_str());
    g_set_application_name(std::string(kIdentity.product_name).c_str());
    // The page is dark throughout; the engine draws the popups of native controls (a select's list) with
    // GTK widgets, which page styles cannot reach, so the toolkit's own theme must be the dark variant too.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

    Session session{&context, &callbacks};
    GObjectPtr<WebKitWebContext> web_context;
    try {
        web_context = make_web_context(session);
    } catch (const std::exception& error) {
        return error.what();
    }
    const auto content_manager = make_page_content(session);

    auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                                  "user-content-manager", content_manager.get(), nullptr));
    session.web_view = web_view;
    auto* settings = webkit_web_view_get_settings(web_view);
    webkit_settings_set_enable_developer_extras(settings, context.window.developer_tools);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    // The client is flat 2D: software painting keeps the GL stack out of the web process, which saves memory,
    // and shows the page on displays without GPU buffers (a virtual X server), where the composited path
    // stays blank.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    connect_navigation_policy(web_view, session);
    downloader_.attach(web_view);
    g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), &session);
    g_signal_connect(web_view, "button-press-event", G_CALLBACK(on_user_input), &session);
    g_signal_connect(web_view, "key-press-event", G_CALLBACK(on_user_input), &session);
    reveal_window_at_the_latest(session);
    // The first navigation starts the web and network processes, which start up while the window is made.
    webkit_web_view_load_uri(web_view, std::string(kStartAddress).c_str());

    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    session.window = GTK_WIDGET(window);
    const std::string title(context.window.title);
    gtk_window_set_title(window, title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(context.window.width),
                                static_cast<int>(context.window.height));
    gtk_window_set_resizable(window, context.window.resizable);
    gtk_window_set_decorated(window, context.window.decorated);
    set_window_icon(window);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // Realized, the hidden window gives the view its size, so the page lays out once, at the size it is shown
    // at; the window itself appears when the first screen is drawn.
    gtk_widget_show(GTK_WIDGET(web_view));
    gtk_widget_realize(GTK_WIDGET(window));
    paint_background(window, web_view, context.window.background);
    gtk_main();
    return std::nullopt;
}

}  // namespace wexly::gtk
