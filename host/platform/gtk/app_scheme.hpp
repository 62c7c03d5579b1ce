// The private origin wexly://localhost: answers from the embedded files, each with the content policy.
#pragma once

#include "platform/gtk/session.hpp"

namespace wexly::gtk {

// Registers the scheme on the context and marks it secure and CORS-enabled.
void register_app_scheme(WebKitWebContext* web_context, Session& session);

}  // namespace wexly::gtk
