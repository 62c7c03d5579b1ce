// Routes for columns.
#include "routes/routes.hpp"

namespace wexly {

void register_column_routes(Router&, Services&) {}

}  // namespace wexly
