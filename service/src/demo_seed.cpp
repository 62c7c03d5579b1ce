// Sample workspace for the demo account.
#include "demo_seed.hpp"

namespace wexly {

void seed_demo_account(Services&) {}

}  // namespace wexly
