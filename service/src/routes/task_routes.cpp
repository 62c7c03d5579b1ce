// Routes for tasks.
#include "routes/routes.hpp"

namespace wexly {

void register_task_routes(Router&, Services&) {}

}  // namespace wexly
