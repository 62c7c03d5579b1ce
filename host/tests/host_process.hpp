// A started wexly-desktop under test, and what the test can learn about its processes from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace wexly::testing_host {

using Clock = std::chrono::steady_clock;

// stdout and stderr on one pipe; killed if a test leaves it running.
class HostProcess {
public:
    explicit HostProcess(std::vector<std::string> environment,
                         std::vector<std::string> command = {WEXLY_DESKTOP_BIN});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The first output line starting with `prefix`, or nothing at the deadline or at end of output.
    std::optional<std::string> line_starting_with(const std::string& prefix, Clock::duration timeout);

    // How many of the lines read so far contain `text`.
    long lines_containing(const std::string& text) const;

    // The exit status, or nothing if the process is still running at the deadline.
    std::optional<int> wait_for_exit(Clock::duration timeout);

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
    std::string buffer_;
    std::vector<std::string> seen_;
};

// Every process below `pid`, children before grandchildren.
std::vector<pid_t> descendants_of(pid_t pid);

// The short command name the kernel shows for the process ("WebKitWebProces").
std::string process_name(pid_t pid);

// The identity of one of the process's namespaces ("mnt", "pid", "user", "net"): "mnt:[4026531841]".
std::string namespace_of(pid_t pid, const char* kind);

// Every process of the machine with this short command name.
std::vector<pid_t> processes_named(const std::string& name);

// The session bus the process was started on, without the bus's guid ("unix:path=/tmp/dbus-1").
std::string session_bus_of(pid_t pid);

// The "Seccomp:" field of /proc/PID/status: 0 none, 2 a filter.
int seccomp_mode(pid_t pid);

}  // namespace wexly::testing_host
