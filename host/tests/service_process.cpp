// The real wexly-service beside the window under test, on a loopback port of its own.
#include "service_process.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace wexly::testing_host {

using namespace std::chrono_literals;

// Finds a port and starts the service on it. Port 0 in the bind asks the kernel to choose,
// getsockname tells which port it chose, and closing the socket frees it for the service. The
// caller must write that number into the config file before start_service, which uses its port
// argument only for polling.
int free_loopback_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

std::unique_ptr<HostProcess> start_service(const std::vector<std::string>& environment,
                                           const std::filesystem::path& config, int port) {
    auto service = std::make_unique<HostProcess>(
        environment, std::vector<std::string>{WEXLY_SERVICE_BIN, "--config", config});
    httplib::Client client("127.0.0.1", port);
    for (const auto deadline = Clock::now() + 30s; Clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        // The result is true for any HTTP answer, an error status included; only a failed
        // connection or exchange keeps the loop going.
        if (client.Get("/api/auth/me")) return service;
    }
    // Leaving here destroys the HostProcess, which kills a service that never answered.
    return nullptr;
}

}  // namespace wexly::testing_host
