// The service's command line: the config file to read, and the few settings that may override it.
#pragma once

#include "wexly/user_config.hpp"

#include <filesystem>
#include <optional>

namespace wexly {

struct Invocation {
    Config config;
    // Set by --backup FILE: copy the database there and exit instead of serving.
    std::optional<std::filesystem::path> backup_file;
};

// Parses `wexly-service --config FILE [--listen HOST:PORT] [--db PATH] [--static-dir DIR] [--backup FILE]`,
// reads the file (and the environment's secrets) and applies the overrides. Throws ConfigError.
Invocation read_command_line(int argc, const char* const argv[]);

}  // namespace wexly
