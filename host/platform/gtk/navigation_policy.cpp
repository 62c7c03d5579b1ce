// Decides every navigation of the view: the app's origin stays, web addresses go to the system's browser,
// anything else is refused; no window is ever opened.
#include "platform/gtk/navigation_policy.hpp"

#include "core/url_policy.hpp"

namespace wexly::gtk {

namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    const auto* session = static_cast<Session*>(data);
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string address = uri ? uri : "";
    const auto verdict = decide_navigation(address);
    if (verdict == NavigationVerdict::stay && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    webkit_policy_decision_ignore(decision);
    if (verdict == NavigationVerdict::open_outside) session->callbacks->open_outside(address);
    return TRUE;
}

}  // namespace

void connect_navigation_policy(WebKitWebView* web_view, Session& session) {
    g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), &session);
}

}  // namespace wexly::gtk
