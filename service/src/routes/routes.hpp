// One registration function per resource; register_routes() installs them all.
#pragma once

#include "http/router.hpp"
#include "routes/services.hpp"

namespace wexly {

void register_routes(Router& router, Services& services);

void register_auth_routes(Router& router, Services& services);
void register_column_routes(Router& router, Services& services);
void register_task_routes(Router& router, Services& services);
void register_settings_routes(Router& router, Services& services);
void register_integration_routes(Router& router, Services& services);
void register_chat_routes(Router& router, Services& services);
void register_assist_routes(Router& router, Services& services);
void register_note_routes(Router& router, Services& services);
void register_note_history_routes(Router& router, Services& services);
void register_trash_routes(Router& router, Services& services);
void register_knowledge_routes(Router& router, Services& services);
void register_event_routes(Router& router, Services& services);
void register_transfer_routes(Router& router, Services& services);
void register_knowledge_upload_routes(Router& router, Services& services);

// Resolves a bearer token to its user's id, or throws 401 "Invalid or expired token".
std::string authenticate_token(Services& services, const std::string& token);

}  // namespace wexly
