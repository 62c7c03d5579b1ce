// The real wexly-desktop executable: its window on the test display, the embedded client booting in it, a
// bridge call answering, and the process ending with status 0 when the window is closed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "x11_window.hpp"

namespace wexly {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A started wexly-desktop with its stdout and stderr on one pipe; killed if a test leaves it running.
class HostProcess {
 public:
  // Both vectors are taken by value because putenv and execvp need writable character arrays. The
  // child works on its own forked copy, so the caller's strings stay as they were.
  explicit HostProcess(std::vector<std::string> environment,
                       std::vector<std::string> command = {WEXLY_DESKTOP_BIN}) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      // putenv stores the pointer, not a copy, so the strings must stay alive until execvp
      // replaces the process. Variables not listed here are inherited from the test process, and a
      // listed one overrides the inherited value.
      for (auto& variable : environment) putenv(variable.data());
      std::vector<char*> argv;
      for (auto& argument : command) argv.push_back(argument.data());
      argv.push_back(nullptr);
      // execvp searches PATH when the name has no slash, which lets a test pass a bare command
      // such as "dbus-run-session".
      execvp(argv[0], argv.data());
      // Reached only when execvp fails. _exit keeps the forked copy of the test process from
      // running exit handlers or flushing gtest's buffers; wait_for_exit then reports 127.
      _exit(127);
    }
    // The parent must drop its write end, or read would never report end of output and
    // line_starting_with would wait out its whole timeout.
    close(out[1]);
    stdout_ = out[0];
  }
  ~HostProcess() {
    // Once wait_for_exit has reaped the child, its pid may belong to another process, so the
    // signal is sent only while exited_ is false. The waitpid after it leaves no zombie.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(stdout_);
  }

  // The first output line starting with `prefix`, or nothing at the deadline or at end of output.
  std::optional<std::string> line_starting_with(const std::string& prefix, Clock::duration timeout) {
    // Lines are consumed in order, including those that don't match, so a later call can't find a
    // line that an earlier one passed over. The prefix is cut from the result: "wexly-probe: {}"
    // gives "{}".
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      // Only complete lines are taken; a partial one stays in buffer_ until a later read brings
      // its newline.
      for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
        auto line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        seen_.push_back(line);
        if (line.starts_with(prefix)) return line.substr(prefix.size());
      }
      pollfd fd{stdout_, POLLIN, 0};
      // The deadline can pass between the loop check and this point. A negative timeout would make
      // poll block without limit, hence the clamp to 0 below.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (poll(&fd, 1, static_cast<int>(std::max<long>(left, 0))) <= 0) continue;
      char chunk[4096];
      const auto count = read(stdout_, chunk, sizeof chunk);
      if (count <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(count));
    }
    return std::nullopt;
  }

  // How many of the lines read so far contain `text`.
  long lines_containing(const std::string& text) const {
    // Looks only at lines that line_starting_with has already taken out of the buffer, so call
    // that first; output still waiting in the pipe isn't counted.
    return std::ranges::count_if(seen_, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  // The exit status, or nothing if the process is still running at the deadline.
  std::optional<int> wait_for_exit(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      int status = 0;
      // WNOHANG makes this a poll every 20 ms, so the deadline holds. The status can be collected
      // once; after that waitpid fails and another call just runs to its deadline.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A death by signal maps to 128 plus the signal number, for example 137 for SIGKILL (9),
        // so a crash can't pass for status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
  std::string buffer_;
  std::vector<std::string> seen_;
};

// Stands in for the Wexly service on a loopback port: answers cross-origin requests from an allowed origin the
// way the service does, and remembers which origin asked.
class LoopbackService {
 public:
  explicit LoopbackService(std::string allowed_origin) : allowed_origin_(std::move(allowed_origin)) {
    // X-API-Key is not a header that browsers send cross-origin without asking, so the page's GET
    // is preceded by this OPTIONS preflight, which has to name the header as allowed.
    server_.Options("/api/probe", [this](const httplib::Request& request, httplib::Response& response) {
      allow_origin(request, response);
      response.set_header("Access-Control-Allow-Headers", "X-API-Key");
      response.status = 204;
    });
    server_.Get("/api/probe", [this](const httplib::Request& request, httplib::Response& response) {
      allow_origin(request, response);
      const bool key_ok = request.get_header_value("X-API-Key") == "window_test_key";
      response.status = key_ok ? 200 : 401;
      response.set_content(key_ok ? "service reached" : "wrong key", "text/plain");
    });
    // Binding comes before the thread starts, so the system-chosen port is known when the
    // constructor returns. The wait for is_running then ensures that a client can connect and that
    // stop() acts on a running server.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(5ms);
  }
  ~LoopbackService() {
    // stop() makes listen_after_bind return; without it the join would never finish.
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string seen_origin() {
    std::lock_guard lock(mutex_);
    return seen_origin_;
  }

 private:
  void allow_origin(const httplib::Request& request, httplib::Response& response) {
    const auto origin = request.get_header_value("Origin");
    // Handlers run on the server's threads while the test reads seen_origin(), so both sides lock.
    // The origin is recorded even when it is refused; without the allow header the web engine
    // withholds the response from the page.
    std::lock_guard lock(mutex_);
    seen_origin_ = origin;
    if (origin == allowed_origin_) response.set_header("Access-Control-Allow-Origin", origin);
  }

  std::string allowed_origin_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string seen_origin_;
};

// Gives each test a private home_ tree that the host's XDG variables point into, so runs neither
// read nor change the user's own configuration, data or cache.
class HostWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The pid separates test processes running at the same time. Tests within one process reuse
    // the same path, so TearDown has to empty it between them.
    home_ = fs::temp_directory_path() / ("wexly-window-test-" + std::to_string(getpid()));
    fs::create_directories(home_ / "config" / "wexly");
  }
  void TearDown() override { fs::remove_all(home_); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // host starts. Call this before constructing HostProcess.
  void write_config(const std::string& text) { std::ofstream(home_ / "config" / "wexly" / "config.json") << text; }

  std::vector<std::string> environment(const char* probe = nullptr) const {
    std::vector<std::string> variables{
        "XDG_CONFIG_HOME=" + (home_ / "config").string(), "XDG_DATA_HOME=" + (home_ / "data").string(),
        "XDG_CACHE_HOME=" + (home_ / "cache").string(),
        // No Secret Service on this bus: the token store must fall back to memory, quickly.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home_ / "no-bus").string(), "NO_AT_BRIDGE=1"};
    if (probe) variables.push_back(std::string("WEXLY_HOST_TEST_PROBE=") + probe);
    return variables;
  }

  static std::optional<::Window> wait_for_window(testing_x11::Display& display) {
    std::optional<::Window> window;
    // The sleep sits in the loop's step, so the first lookup happens at once and later ones follow
    // about 50 ms apart, for up to 10 seconds.
    for (const auto deadline = Clock::now() + 10s; !window && Clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
      window = display.find_by_title("Wexly");
    }
    return window;
  }

  // Closes the shown window "Wexly" as a user would; returns the host's exit status.
  static std::optional<int> close_window(HostProcess& host) {
    // No display, no window and no exit in time all give an empty result, which never equals 0, so
    // comparing with 0 covers each of these failures.
    testing_x11::Display display;
    const auto window = display.is_open() ? wait_for_window(display) : std::nullopt;
    if (!window) return std::nullopt;
    display.request_close(*window);
    return host.wait_for_exit(20s);
  }

  fs::path home_;
};

TEST_F(HostWindowTest, OpensTheWindowBootsTheEmbeddedClientAnswersGreetAndExitsCleanlyOnClose) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
  LoopbackService service("wexly://localhost");
  const auto service_url = "http://127.0.0.1:" + std::to_string(service.port());
  write_config(R"({"listen": "127.0.0.1:)" + std::to_string(service.port()) +
               R"(", "api_key": "window_test_key", "demo_email": "demo@example.com"})");
  HostProcess host(environment(WEXLY_PROBE_SCRIPT));

  const auto probe = host.line_starting_with("wexly-probe: ", 60s);
  ASSERT_TRUE(probe) << "the page never reported back through the probe";
  const auto page = nlohmann::json::parse(*probe);

  EXPECT_EQ(page["firstAddress"], "wexly://localhost/");
  EXPECT_EQ(page["title"], "Wexly Desktop");  // the embedded shell, not a page of the engine's own
  EXPECT_EQ(page["rendered"], true);
  EXPECT_GE(page["stylesheets"].get<int>(), 1);
  EXPECT_EQ(page["config"], (nlohmann::json{{"serviceUrl", service_url},
                                            {"apiKey", "window_test_key"},
                                            {"demoEmail", "demo@example.com"}}));
  // Status 200 with this body needs the preflight, the allowed origin and the configured key all
  // to work; a wrong key would give 401 and "wrong key".
  EXPECT_EQ(page["service"], (nlohmann::json{{"status", 200}, {"body", "service reached"}}));
  EXPECT_EQ(service.seen_origin(), "wexly://localhost");
  EXPECT_EQ(page["greeting"], "Hello, Xvfb! You've been greeted from C++!");
  EXPECT_NE(page["greetError"].get<std::string>().find("invalid args `name` for command `greet`"), std::string::npos);
  EXPECT_EQ(page["unknownError"], "command no_such_command not found");
  EXPECT_EQ(page["token"], "probe-token");
  EXPECT_EQ(page["tokenAfterDelete"], nullptr);
  EXPECT_EQ(page["links"], (nlohmann::json{{"blankHttps", true}, {"ctrlHttp", false}, {"ctrlHttpWithCtrl", true},
                                          {"shiftMailto", true}, {"blankTel", true}, {"blankFile", false},
                                          {"blankWithAlt", false}, {"plainHttps", false}}));
  // One entry, in order, for each link marked true above: blankHttps, ctrlHttpWithCtrl,
  // shiftMailto, blankTel. The list is compared whole, so an extra opening fails too.
  EXPECT_EQ(page["opened"], (nlohmann::json{"open_url https://example.com/a", "open_url http://example.com/c",
                                            "open_url mailto:me@example.com", "open_url tel:+15550100"}));

  constexpr auto kMemoryWarning = "the session token is kept in memory for this run only";
  // Counts the lines up to and including the probe line, so the warning has to be printed before
  // the page reports.
  EXPECT_EQ(host.lines_containing(kMemoryWarning), 1) << "one warning when no Secret Service answers";

  testing_x11::Display display;
  ASSERT_TRUE(display.is_open());
  const auto window = wait_for_window(display);
  ASSERT_TRUE(window) << "no window titled \"Wexly\"";
  const auto size = display.size_of(*window);
  EXPECT_EQ(size.width, 800);
  EXPECT_EQ(size.height, 600);

  display.request_close(*window);
  EXPECT_EQ(host.wait_for_exit(20s), 0);
}

// Each run gets its own session bus with an unlocked keyring daemon whose files live in the test's data folder,
// so the token can only survive between runs in the Secret Service, never in the host's memory.
TEST_F(HostWindowTest, SessionTokenLivesInTheSecretServiceBetweenRuns) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run through ./wexly test, which starts Xvfb";
  if (std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") != 0) {
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
  }
  auto variables = environment(WEXLY_CREDENTIAL_PROBE_SCRIPT);
  // The address from environment() leads to no bus. It is dropped here because dbus-run-session
  // provides its own to the programs it starts.
  std::erase_if(variables, [](const std::string& v) { return v.starts_with("DBUS_SESSION_BUS_ADDRESS="); });
  // With sh -c, the argument after the script becomes $0, so the binary's path needs no quoting
  // inside the script. The && starts the host only if the keyring unlocks, and exec puts it in the
  // shell's place, so its exit status is the shell's.
  const std::vector<std::string> with_keyring{
      "dbus-run-session", "--", "sh", "-c",
      "printf wexly-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec \"$0\"",
      WEXLY_DESKTOP_BIN};

  // What each run finds at its start: nothing, then the token left by the first run, then nothing
  // again because the second run removed it. dump() keeps the JSON quotes, so a null differs from
  // a string "null".
  for (const char* expected_before : {"null", "\"kept-between-runs\"", "null"}) {
    HostProcess host(variables, with_keyring);
    const auto probe = host.line_starting_with("wexly-probe: ", 60s);
    ASSERT_TRUE(probe) << "the page never reported back";
    EXPECT_EQ(nlohmann::json::parse(*probe)["before"].dump(), expected_before);
    EXPECT_EQ(host.lines_containing("kept in memory"), 0);
    EXPECT_EQ(close_window(host), 0);
  }
}

TEST_F(HostWindowTest, MalformedConfigurationStopsTheStartWithOneLine) {
  // The port after the colon is empty, so the value is not HOST:PORT.
  write_config(R"({"listen": "127.0.0.1:"})");
  HostProcess host(environment());
  const auto message = host.line_starting_with("wexly-desktop: ", 20s);
  ASSERT_TRUE(message);
  EXPECT_NE(message->find("the configuration " + (home_ / "config" / "wexly" / "config.json").string() +
                          " is malformed: \"listen\" must be HOST:PORT"),
            std::string::npos)
      << *message;
  const auto status = host.wait_for_exit(20s);
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
}

TEST_F(HostWindowTest, NoDisplayMeansRunningFailedAndANonZeroStatus) {
  auto variables = environment();
  // Added after the base variables, these replace the inherited display settings. Both are set so
  // that neither X11 nor Wayland offers a working display, and the test needs no Xvfb.
  variables.push_back("DISPLAY=:9999");
  variables.push_back("WAYLAND_DISPLAY=wexly-no-such-display");
  HostProcess host(variables);
  const auto message = host.line_starting_with("wexly-desktop: ", 20s);
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("running the application failed: ")) << *message;
  const auto status = host.wait_for_exit(20s);
  // Separates a host that is still running from one that ended, and must hold before the status is
  // read.
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
}

}  // namespace
}  // namespace wexly
