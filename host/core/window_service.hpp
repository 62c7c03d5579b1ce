// Where the window finds the service: the listen address of the user's configuration, on this machine only.
#pragma once

#include <filesystem>
#include <string>

#include "wexly/user_config.hpp"

namespace wexly {

// The service's address when there is no configuration; the client's build-time address too.
std::string default_service_url();

// "http://" + the listen address. The page reaches the service over plain HTTP, which may only stay on
// this machine, and needs a real port: anything else throws ConfigError naming `config_path`.
std::string window_service_url(const Config& config, const std::filesystem::path& config_path);

}  // namespace wexly
