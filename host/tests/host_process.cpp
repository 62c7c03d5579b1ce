// A started wexly-desktop under test, and what the test can learn about its processes from /proc.
#include "host_process.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace wexly::testing_host {

using namespace std::chrono_literals;

// Runs a program as a child process and lets a test follow it through its output, its exit status
// and /proc. The constructor puts both output streams on one pipe; line_starting_with moves bytes
// from there through buffer_ into seen_, which lines_containing searches. wait_for_exit sets
// exited_ once it has collected the child, and the destructor relies on that flag. The free
// functions take a bare pid, so they also work for processes this class did not start.
HostProcess::HostProcess(std::vector<std::string> environment, std::vector<std::string> command) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // putenv keeps the pointer and makes no copy; the strings live in environment, which stays
        // in place until execvp replaces the process.
        for (auto& variable : environment) putenv(variable.data());
        std::vector<char*> argv;
        for (auto& argument : command) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers
        // inherited from the test process; 127 is the shell's status for a command it cannot find.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(out[1]);
    stdout_ = out[0];
}

HostProcess::~HostProcess() {
    // The pid must be positive, as kill(-1) would signal every process it may. Once collected, the
    // pid may belong to another process.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(stdout_);
}

std::optional<std::string> HostProcess::line_starting_with(const std::string& prefix,
                                                           Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Uses up buffered lines before reading more, and stops at the match. With "a\nready:
        // 1\nb\n" and the prefix "ready: " it returns "1" and leaves "b\n" for the next call; "a"
        // is in seen_ and cannot be matched again.
        for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
            auto line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            seen_.push_back(line);
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        }
        pollfd fd{stdout_, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Clamped to 0 because a negative timeout makes poll wait forever. A timeout or an
        // interrupted call goes back to the deadline check.
        if (poll(&fd, 1, static_cast<int>(std::max<long>(left, 0))) <= 0) continue;
        char chunk[4096];
        const auto count = read(stdout_, chunk, sizeof chunk);
        if (count <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

// Reads nothing itself: output still in the pipe or in buffer_ is not counted until
// line_starting_with has passed over it.
long HostProcess::lines_containing(const std::string& text) const {
    return std::ranges::count_if(
        seen_, [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::optional<int> HostProcess::wait_for_exit(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

// The kernel lists children per thread, so every thread of the process is visited. The order is
// depth first: if 10 has children 11 and 12, and 11 has child 13, the result is 11, 13, 12. A
// process that has vanished contributes nothing.
std::vector<pid_t> descendants_of(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            found.push_back(child);
            const auto below = descendants_of(child);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

std::string process_name(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::string namespace_of(pid_t pid, const char* kind) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/" + kind, error).string();
}

// The kernel cuts command names to 15 characters, so a longer name must be passed in its cut form.
std::vector<pid_t> processes_named(const std::string& name) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const auto file = entry.path().filename().string();
        // Skips entries such as "self", on which std::stol would throw.
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(file));
        if (process_name(pid) == name) found.push_back(pid);
    }
    return found;
}

std::string session_bus_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    constexpr std::string_view kVariable = "DBUS_SESSION_BUS_ADDRESS=";
    for (std::string entry; std::getline(in, entry, '\0');) {
        if (entry.starts_with(kVariable)) {
            const auto address = entry.substr(kVariable.size());
            // Cuts at the first comma: "unix:path=/tmp/x,guid=ab" gives "unix:path=/tmp/x".
            // Without a comma, find returns npos and the whole address is kept.
            return address.substr(0, address.find(','));
        }
    }
    return {};
}

int seccomp_mode(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        // The colon keeps "Seccomp_filters:" from matching, and stoi skips the tab after it. A
        // process without a readable status gives -1 below.
        if (line.starts_with("Seccomp:")) return std::stoi(line.substr(8));
    }
    return -1;
}

}  // namespace wexly::testing_host
