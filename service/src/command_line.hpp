// The service's command line: the config file to read, and the few settings that may override it.
#pragma once

#include "wexly/user_config.hpp"

namespace wexly {

// Parses `wexly-service --config FILE [--listen HOST:PORT] [--db PATH] [--static-dir DIR]`, reads the
// file (and the environment's secrets) and applies the overrides. Throws ConfigError.
Config load_config(int argc, const char* const argv[]);

}  // namespace wexly
