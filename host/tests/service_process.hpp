// The real wexly-service beside the window under test, on a loopback port of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_process.hpp"

namespace wexly::testing_host {

// A port nobody listens on right now.
int free_loopback_port();

// Starts the service with the config file (which names `port`) and returns once it answers; nothing when it
// did not start within 30 s.
std::unique_ptr<HostProcess> start_service(const std::vector<std::string>& environment,
                                           const std::filesystem::path& config, int port);

}  // namespace wexly::testing_host
