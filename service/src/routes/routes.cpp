// The complete API surface, in one list.
#include "routes/routes.hpp"

namespace wexly {

// Installs each resource's routes by calling its registrar in turn with the same router and
// services. A new resource's routes are served only once its registrar is called here. The
// handlers keep a reference to services, which must therefore outlive them.
void register_routes(Router& router, Services& services) {
    register_auth_routes(router, services);
    register_column_routes(router, services);
    register_task_routes(router, services);
    register_settings_routes(router, services);
    register_integration_routes(router, services);
    register_chat_routes(router, services);
    register_assist_routes(router, services);
    register_note_routes(router, services);
    register_note_history_routes(router, services);
    register_trash_routes(router, services);
    register_knowledge_routes(router, services);
    register_knowledge_upload_routes(router, services);
    register_event_routes(router, services);
    register_transfer_routes(router, services);
}

}  // namespace wexly
