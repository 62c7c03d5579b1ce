// wexly-desktop: builds the start-up context on a large-stack thread, then runs the window until it closes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/app_context.hpp"
#include "core/bridge.hpp"
#include "core/host_commands.hpp"
#include "core/request_handler.hpp"
#include "platform/stack_thread.hpp"
#include "platform/webview_app.hpp"

namespace wexly {
extern const std::string_view kLinkInterceptionScript;
}  // namespace wexly

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "wexly-desktop: " << message << "\n";
  std::exit(EXIT_FAILURE);
}

// Test-only hook for the window test and the start-up benchmark: a file holding a function body that the host
// evaluates once in the page after its first load, printing the result as one "wexly-probe:" line.
std::optional<std::string> test_probe_script() {
  const char* path = std::getenv("WEXLY_HOST_TEST_PROBE");
  if (!path || !*path) return std::nullopt;
  std::ifstream in(path);
  if (!in) fail(std::string("cannot read the test probe ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main() {
  using namespace wexly;

  auto platform = make_platform();

  std::optional<AppContext> context;
  try {
    if (!run_on_thread_with_stack(kContextStackSize,
                                  [&] { context = build_app_context(embedded_client_assets(), user_config_path()); })) {
      fail("unable to create thread with 8MiB stack");
    }
  } catch (const std::exception& error) {
    fail(error.what());
  }

  CommandBridge bridge(context->permissions);
  add_host_commands(bridge, *platform.credentials, *platform.opener);

  const AppCallbacks callbacks{
      .serve = [&](std::string_view path) { return serve_path(*context, path); },
      .on_message =
          [&](const std::string& window_label, const std::string& origin, const std::string& message, ReplyFn reply) {
            bridge.dispatch_message(window_label, origin, message, std::move(reply));
          },
      .page_scripts = {kLinkInterceptionScript},
      .probe_script = test_probe_script(),
  };
  if (const auto error = platform.app->run(*context, callbacks)) {
    fail("running the application failed: " + *error);
  }
  return EXIT_SUCCESS;
}
