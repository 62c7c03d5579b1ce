// The GTK 3 + WebKitGTK 4.1 backend: one window, the private origin, the bridge's message handler.
#include "platform/gtk/gtk_webview_app.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <iostream>

#include "platform/gtk/gobject_ptr.hpp"

namespace wexly {
// Shows the client in a single WebKit window and connects the engine's C callbacks to the
// functions in AppCallbacks. Requests for the private scheme go through on_scheme_request to the
// serve callback, and page messages go through on_script_message to on_message, whose answer
// returns through a PendingReply. Both paths share one Session, which lives on the stack of
// GtkWebViewApp::run and is valid because run blocks in gtk_main until the window is destroyed.
// Handlers and scripts have to be in place before the first address is loaded, so run loads it
// last.
extern const std::string_view kGtkBridgeScript;
extern const std::string_view kWindowIconPng;
}  // namespace wexly

namespace wexly::gtk {

namespace {

// The signal name in run repeats this text after "::", so the two must change together or page
// messages are no longer delivered.
constexpr const char* kMessageHandler = "wexly";

// Everything the engine's C callbacks reach through their user-data pointer.
struct Session {
  // Both pointers are borrowed from the arguments of run, which outlive the main loop.
  const AppContext* context;
  const AppCallbacks* callbacks;
  // Null until run has created the view; on_script_message reads it, so it is set before any page
  // is loaded.
  WebKitWebView* web_view = nullptr;
  // Set when the probe is started, so that later page loads do not run it again.
  bool probed = false;
};

// g_bytes_new copies the body, because the engine may still be reading the stream after the
// ServedFile is gone. The explicit size lets the body hold zero bytes, as images and fonts do.
void finish_with_file(WebKitURISchemeRequest* request, const ServedFile& file) {
  GBytesPtr bytes(g_bytes_new(file.body.data(), file.body.size()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(file.body.size())));
  webkit_uri_scheme_response_set_content_type(response.get(), file.content_type.c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Answers every request for the private scheme, either with a file and status 200 or with a load
// error that carries the message of the AssetNotFound.
void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* session = static_cast<Session*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::variant<ServedFile, AssetNotFound> answer;
  // An exception must not travel through the engine's C frames, so it becomes a failed load with
  // the exception's text.
  try {
    // A null or empty path is served as "/".
    answer = session->callbacks->serve(path && *path ? path : "/");
  } catch (const std::exception& error) {
    answer = AssetNotFound{error.what()};
  }
  if (const auto* file = std::get_if<ServedFile>(&answer)) return finish_with_file(request, *file);
  const auto& missing = std::get<AssetNotFound>(answer);
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, missing.message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// "wexly://localhost" for the page now shown; empty when there is none.
std::string page_origin(WebKitWebView* web_view) {
  const char* uri = webkit_web_view_get_uri(web_view);
  if (!uri) return {};
  // The origin is reference counted and not a GObject, so it needs its own release function here.
  std::unique_ptr<WebKitSecurityOrigin, decltype(&webkit_security_origin_unref)> origin(
      webkit_security_origin_new_for_uri(uri), &webkit_security_origin_unref);
  GCharPtr text(webkit_security_origin_to_string(origin.get()));
  // An opaque origin has no text form and also comes back as the empty string.
  return text ? text.get() : "";
}

// Owns the engine's reply handle until the one reply is sent.
class PendingReply {
 public:
  // Takes its own references to the reply handle and the script context, since a command may
  // answer long after on_script_message has returned. jsc_value_get_context only lends the
  // context, so without the extra reference GObjectPtr would release one it does not own.
  PendingReply(WebKitScriptMessageReply* reply, JSCValue* message)
      : reply_(webkit_script_message_reply_ref(reply)),
        js_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))) {}
  // A copy would release the same reply handle twice.
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { webkit_script_message_reply_unref(reply_); }

  // A success travels as JSON text inside a script string, so a null value arrives as the text
  // "null". A failure travels as the engine's error message, which rejects the promise.
  void send(const BridgeReply& answer) const {
    if (!answer.ok) {
      webkit_script_message_reply_return_error_message(reply_, answer.error.c_str());
      return;
    }
    // Invalid UTF-8 in a value is replaced, where the default mode of dump would throw. dump also
    // escapes control characters, so a zero character in a value cannot cut the text short at
    // c_str().
    const auto json = answer.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    GObjectPtr<JSCValue> result(jsc_value_new_string(js_.get(), json.c_str()));
    webkit_script_message_reply_return_value(reply_, result.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> js_;
};

// Passes one page message to the bridge. The window label comes from the context and the origin
// from the view, so neither is taken from the message itself.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  const auto* session = static_cast<Session*>(data);
  // ReplyFn is a std::function and needs a copyable callable, which PendingReply is not; the
  // shared pointer solves this and frees the handle with the last copy of the callback.
  auto pending = std::make_shared<PendingReply>(reply, value);
  // Anything but a string is passed on as an empty message, which the bridge refuses as malformed,
  // so the page still gets its one reply.
  GCharPtr message(jsc_value_is_string(value) ? jsc_value_to_string(value) : g_strdup(""));
  session->callbacks->on_message(std::string(session->context->window.label), page_origin(session->web_view),
                                 message.get(), [pending](BridgeReply answer) { pending->send(answer); });
  // TRUE tells the engine that the reply is taken care of, even if it is sent later.
  return TRUE;
}

void add_page_scripts(WebKitUserContentManager* manager, const AppCallbacks& callbacks) {
  // The bridge script goes first so that the scripts after it can rely on it.
  std::vector<std::string_view> scripts{kGtkBridgeScript};
  scripts.insert(scripts.end(), callbacks.page_scripts.begin(), callbacks.page_scripts.end());
  for (const auto script : scripts) {
    // A string_view need not end in a zero byte, which the C call requires, hence the copy.
    const std::string source(script);
    // Runs in the top frame only, before the page's own scripts; the two null lists mean no
    // address filter.
    std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)> user_script(
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
        &webkit_user_script_unref);
    webkit_user_content_manager_add_script(manager, user_script.get());
  }
}

// Test-only: prints the probe's result as one line once the first page has loaded.
void on_probe_result(GObject* source, GAsyncResult* result, gpointer) {
  GErrorSlot error;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  // The error is checked first because the value is null when the call failed.
  if (const auto failure = error.take()) {
    std::cout << "wexly-probe-error: " << failure->message << std::endl;
    return;
  }
  GCharPtr text(jsc_value_to_string(value.get()));
  // std::endl flushes, so a process reading the output sees the line while the window is still
  // open.
  std::cout << "wexly-probe: " << (text ? text.get() : "") << std::endl;
}

// Starts the probe after the first finished load, if there is a probe script. The flag is set
// before the call because the result arrives later, and another load could finish in between.
void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer data) {
  auto* session = static_cast<Session*>(data);
  if (event != WEBKIT_LOAD_FINISHED || session->probed || !session->callbacks->probe_script) return;
  session->probed = true;
  const auto& body = *session->callbacks->probe_script;
  // The text is run as the body of an async function, so it can use await and return its result.
  webkit_web_view_call_async_javascript_function(web_view, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_probe_result, nullptr);
}

// Builds the engine context with its data and cache in wexly/webview below the user's own
// directories, and binds the private scheme to the session.
GObjectPtr<WebKitWebContext> make_web_context(Session& session) {
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), "wexly", "webview", nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), "wexly", "webview", nullptr));
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  GObjectPtr<WebKitWebContext> web_context(webkit_web_context_new_with_website_data_manager(data_manager.get()));

  // A single-document program: the engine's large page caches only cost memory here.
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  const std::string scheme(kAppScheme);
  // The engine keeps the address of the session, so the session must stay in place while requests
  // can arrive. The last argument is null because the session is not the engine's to free.
  webkit_web_context_register_uri_scheme(web_context.get(), scheme.c_str(), on_scheme_request, &session, nullptr);
  auto* security = webkit_web_context_get_security_manager(web_context.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  return web_context;
}

void set_window_icon(GtkWindow* window) {
  // The bytes are borrowed and not copied, so they must stay in memory while the picture is
  // decoded.
  GBytesPtr bytes(g_bytes_new_static(kWindowIconPng.data(), kWindowIconPng.size()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr));
  // A picture that cannot be decoded gives null, and the window simply keeps its default icon.
  if (icon) gtk_window_set_icon(window, icon.get());
}

}  // namespace

// Blocks until the window is closed and then returns nothing; an error text is returned only when
// GTK cannot start.
std::optional<std::string> GtkWebViewApp::run(const AppContext& context, const AppCallbacks& callbacks) {
  GErrorSlot init_error;
  // Unlike gtk_init, this call reports a missing display to the caller and does not end the
  // process.
  if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, init_error.out())) {
    const auto error = init_error.take();
    return error ? error->message : "cannot open the display";
  }
  // GLib keeps its own copies of both names, so the temporary strings may go at the end of each
  // line.
  g_set_prgname(std::string(kIdentity.package_name).c_str());
  g_set_application_name(std::string(kIdentity.product_name).c_str());

  Session session{&context, &callbacks};
  const auto web_context = make_web_context(session);
  GObjectPtr<WebKitUserContentManager> content_manager(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager.get(), kMessageHandler,
                                                                        nullptr);
  g_signal_connect(content_manager.get(), "script-message-with-reply-received::wexly", G_CALLBACK(on_script_message),
                   &session);
  add_page_scripts(content_manager.get(), callbacks);

  // The context and the content manager can be given to a view only at its creation, which is why
  // both are complete by now.
  auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                                "user-content-manager", content_manager.get(), nullptr));
  session.web_view = web_view;
  auto* settings = webkit_web_view_get_settings(web_view);
  webkit_settings_set_enable_developer_extras(settings, context.window.developer_tools);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // The client is flat 2D: software painting keeps the GL stack out of the web process, which saves memory,
  // and shows the page on displays without GPU buffers (a virtual X server), where the composited path stays blank.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), &session);

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(context.window.title);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_default_size(window, static_cast<int>(context.window.width), static_cast<int>(context.window.height));
  gtk_window_set_resizable(window, context.window.resizable);
  gtk_window_set_decorated(window, context.window.decorated);
  set_window_icon(window);
  // The container takes over the view's floating reference, so the view is destroyed with the
  // window and is not released here.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  // Closing the window destroys it, which ends gtk_main and lets run return.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_widget_grab_focus(GTK_WIDGET(web_view));
  // This comes last, since loading at once triggers scheme requests, scripts and messages that
  // need everything above.
  webkit_web_view_load_uri(web_view, std::string(kStartAddress).c_str());
  gtk_main();
  return std::nullopt;
}

}  // namespace wexly::gtk
