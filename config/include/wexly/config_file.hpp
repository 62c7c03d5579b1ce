// Finding and reading the user's config.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "wexly/user_config.hpp"

namespace wexly {

// ${XDG_CONFIG_HOME:-$HOME/.config}/wexly/config.json
std::filesystem::path user_config_path();

// Nothing when there is no file. A file that is not a regular one, larger than kMaxConfigBytes,
// unreadable or malformed throws ConfigError naming the path.
std::optional<Config> read_config_file(const std::filesystem::path& path);

// A configuration is a few hundred bytes; this only refuses the absurd.
inline constexpr std::uintmax_t kMaxConfigBytes = 1024 * 1024;

}  // namespace wexly
