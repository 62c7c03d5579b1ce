// What the host adds to the app's page: the bridge and its message handler, the settings and the page
// scripts, all for the top frame of the app's own origin only.
#include "platform/gtk/page_content.hpp"

#include "core/embedded_files.hpp"
#include "core/identity.hpp"
#include "platform/gtk/window_reveal.hpp"

namespace wexly::gtk {

namespace {

// Builds the content manager and carries bridge messages both ways. A script message reaches
// on_script_message, which hands its text, the window label and the page's origin to the session's
// on_message callback; the answer returns through a PendingReply, at once or later. The relay
// script shares kHostWorld with the message handler, while the bridge, settings and page scripts
// run in the page's own world. The signal holds a plain pointer to the Session, so the Session
// must outlive the manager's signals.
constexpr const char* kMessageHandler = "wexly";

// "wexly://localhost" for the page now shown; empty when there is none.
std::string page_origin(WebKitWebView* web_view) {
    const char* uri = webkit_web_view_get_uri(web_view);
    if (!uri) return {};
    std::unique_ptr<WebKitSecurityOrigin, decltype(&webkit_security_origin_unref)> origin(
        webkit_security_origin_new_for_uri(uri), &webkit_security_origin_unref);
    GCharPtr text(webkit_security_origin_to_string(origin.get()));
    return text ? text.get() : "";
}

// Owns the engine's reply handle until the one reply is sent.
class PendingReply {
public:
    // Takes its own references to the reply and the JavaScript context, because the answer may
    // come after the signal handler has returned.
    PendingReply(WebKitScriptMessageReply* reply, JSCValue* message)
        : reply_(webkit_script_message_reply_ref(reply)),
          js_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))) {}
    // The destructor gives back exactly one reference, so a copy would release it twice.
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() { webkit_script_message_reply_unref(reply_); }

    void send(const BridgeReply& answer) const {
        if (!answer.ok) {
            webkit_script_message_reply_return_error_message(reply_, answer.error.c_str());
            return;
        }
        // Invalid UTF-8 is replaced instead of making dump() throw. The page receives the JSON as
        // one string, and a NUL inside it is escaped, so c_str() does not cut it short.
        const auto json = answer.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        GObjectPtr<JSCValue> result(jsc_value_new_string(js_.get(), json.c_str()));
        webkit_script_message_reply_return_value(reply_, result.get());
    }

private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> js_;
};

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
    const auto* session = static_cast<Session*>(data);
    // Shared because std::function needs a copyable callable and PendingReply cannot be copied;
    // the last copy of the callback releases the handle.
    auto pending = std::make_shared<PendingReply>(reply, value);
    // A message that is not a string is passed on as empty text, so it still takes the normal path
    // to a reply.
    GCharPtr message(jsc_value_is_string(value) ? jsc_value_to_string(value) : g_strdup(""));
    session->callbacks->on_message(std::string(session->context->window.label),
                                   page_origin(session->web_view), message.get(),
                                   [pending](BridgeReply answer) { pending->send(answer); });
    // TRUE tells the engine that the reply is taken care of, even if it is sent later.
    return TRUE;
}

}  // namespace

// Run at document start in the top frame, and only while it shows the app's origin.
void add_top_frame_script(WebKitUserContentManager* manager, std::string_view script, const char* world) {
    // A string_view need not end in NUL, which the C interface requires.
    const std::string source(script);
    const std::string app_pages = std::string(kAppOrigin) + "/*";
    const char* const allow_list[] = {app_pages.c_str(), nullptr};
    std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)> user_script(
        world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                                 allow_list, nullptr)
              : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr),
        &webkit_user_script_unref);
    webkit_user_content_manager_add_script(manager, user_script.get());
}

GObjectPtr<WebKitUserContentManager> make_page_content(Session& session) {
    GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
    webkit_user_content_manager_register_script_message_handler_with_reply(manager.get(), kMessageHandler,
                                                                           kHostWorld);
    // The part after "::" must stay equal to kMessageHandler, or messages never arrive here.
    g_signal_connect(manager.get(), "script-message-with-reply-received::wexly",
                     G_CALLBACK(on_script_message), &session);
    // Scripts run in the order they are added: the relay and bridge come first, then the settings,
    // then the page scripts that may rely on both.
    add_top_frame_script(manager.get(), kGtkBridgeRelayScript, kHostWorld);
    add_top_frame_script(manager.get(), kGtkBridgeScript, nullptr);
    if (!session.context->config_script.empty())
        add_top_frame_script(manager.get(), session.context->config_script, nullptr);
    for (const auto script : session.callbacks->page_scripts)
        add_top_frame_script(manager.get(), script, nullptr);
    reveal_window_when_drawn(manager.get(), session);
    return manager;
}

}  // namespace wexly::gtk
