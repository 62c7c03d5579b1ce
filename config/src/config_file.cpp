// Reads config.json only when it is a regular file of sane size: a FIFO would wait for a writer
// forever and a device may never end.
#include "wexly/config_file.hpp"

#include <cstdlib>
#include <fstream>

namespace wexly {

std::filesystem::path user_config_path() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".config";
    }
    return base / "wexly" / "config.json";
}

std::optional<Config> read_config_file(const std::filesystem::path& path) {
    const auto named = "the configuration " + path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (error) throw ConfigError("cannot read " + named + ": " + error.message());
    if (status.type() != std::filesystem::file_type::regular)
        throw ConfigError(named + " is not a regular file");
    const auto too_large = [&] {
        return ConfigError(named + " is larger than " + std::to_string(kMaxConfigBytes) + " bytes");
    };
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw ConfigError("cannot read " + named + ": " + error.message());
    if (size > kMaxConfigBytes) throw too_large();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError("cannot read " + named);
    // The file may have grown since its size was read.
    std::string text(kMaxConfigBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxConfigBytes) throw too_large();
    try {
        return parse_config(text);
    } catch (const ConfigError& problem) {
        throw ConfigError(named + " is malformed: " + problem.what());
    }
}

}  // namespace wexly
