// Forward-only schema migrations, applied in order at start.
#pragma once

#include "store/database.hpp"

namespace wexly {

// Brings the database up to the newest schema version; each step runs in its own transaction.
void migrate(Connection& connection);

// The schema version the database is at after migrate().
int schema_version(Connection& connection);

}  // namespace wexly
