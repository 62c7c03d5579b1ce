// Routes for integrations.
#include "routes/routes.hpp"

namespace wexly {

void register_integration_routes(Router&, Services&) {}

}  // namespace wexly
