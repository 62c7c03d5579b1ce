// What route handlers share: the settings, the database and the secret sealer. Repositories are
// cheap views made per request over a pooled connection: `auto db = services.db.acquire();`.
#pragma once

#include "auth/secret_box.hpp"
#include "store/database.hpp"
#include "wexly/user_config.hpp"

#include <atomic>

namespace wexly {

struct Services {
    const Config& config;
    Database& db;
    const SecretBox& secrets;
    // Set when the service is stopping; long-running answers (streams) end when they see it.
    std::atomic<bool> stopping{false};
};

}  // namespace wexly
