// Routes for settingss.
#include "routes/routes.hpp"

namespace wexly {

void register_settings_routes(Router&, Services&) {}

}  // namespace wexly
