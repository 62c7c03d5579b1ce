// The demo account and its sample workspace, created once when demo_email is configured.
#pragma once

#include "routes/services.hpp"

namespace wexly {

// Creates the demo account with sample data unless an account with that e-mail exists already.
void seed_demo_account(Services& services);

}  // namespace wexly
