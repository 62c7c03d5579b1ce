// Command-line parsing with one readable message per problem; the file's rules live in the shared reader.
#include "command_line.hpp"

#include "wexly/config_file.hpp"

#include <optional>
#include <string>

namespace wexly {

// Collects the flags first, then loads the configuration file and lays the given flags over it, so
// a flag wins over the file wherever it stands. A repeated flag keeps its last value. Problems
// found here are thrown as ConfigError, and --config is required.
Invocation read_command_line(int argc, const char* const argv[]) {
    std::optional<std::string> config_path, listen, db, static_dir, backup;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Moves i onto the value so the loop does not take it for a flag: with --db at 1, the
        // value is 2 and the next flag 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw ConfigError("option " + flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--config")
            config_path = value();
        else if (flag == "--listen")
            listen = value();
        else if (flag == "--db")
            db = value();
        else if (flag == "--static-dir")
            static_dir = value();
        else if (flag == "--backup")
            backup = value();
        else
            throw ConfigError(
                "unknown option " + flag +
                " (usage: wexly-service --config FILE [--listen HOST:PORT] [--db PATH] [--static-dir DIR] "
                "[--backup FILE])");
    }
    if (!config_path) throw ConfigError("missing --config FILE");
    auto config = read_config_file(*config_path);
    if (!config) throw ConfigError("the configuration " + *config_path + " does not exist");
    // An option that was not given leaves the file's setting untouched.
    if (listen) apply_listen(*config, *listen);
    if (db) apply_database_url(*config, *db);
    if (static_dir) config->static_dir = *static_dir;
    Invocation invocation{*config, std::nullopt};
    if (backup) invocation.backup_file = *backup;
    return invocation;
}

}  // namespace wexly
