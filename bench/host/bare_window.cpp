// The start-up benchmark's baseline: the smallest WebKitGTK window that paints a page, one heading from an
// in-memory document, with the same first-paint probe as the host (WEXLY_HOST_TEST_PROBE). Given a page file
// in WEXLY_BARE_PAGE it shows that file instead.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "test_probe.hpp"

namespace {

constexpr const char* kPage =
    "<!doctype html><html><body><div id=\"root\"><h1>Wexly</h1></div></body></html>";

void on_probe_result(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        std::cout << "wexly-probe-error: " << (error ? error->message : "no value") << std::endl;
        if (error) g_error_free(error);
        return;
    }
    gchar* text = jsc_value_to_string(value);
    std::cout << "wexly-probe: " << text << std::endl;
    g_free(text);
    g_object_unref(value);
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer data) {
    const auto* probe = static_cast<const std::string*>(data);
    if (event != WEBKIT_LOAD_FINISHED || probe->empty()) return;
    webkit_web_view_call_async_javascript_function(web_view, probe->c_str(),
                                                   static_cast<gssize>(probe->size()), nullptr, nullptr,
                                                   nullptr, nullptr, on_probe_result, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const auto probe = wexly::test_probe_script().value_or("");
    auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    auto* web_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    // As in the host: a virtual X server has no GPU buffers, and the composited path would stay blank there.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(web_view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), const_cast<std::string*>(&probe));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    if (const char* page = std::getenv("WEXLY_BARE_PAGE"); page && *page) {
        gchar* uri = g_filename_to_uri(page, nullptr, nullptr);
        webkit_web_view_load_uri(web_view, uri ? uri : "about:blank");
        g_free(uri);
    } else {
        webkit_web_view_load_html(web_view, kPage, "about:blank");
    }
    gtk_main();
    return EXIT_SUCCESS;
}
