// wexly-desktop: builds the start-up context on a large-stack thread, then runs the window until it closes.
#include <cstdlib>
#include <iostream>

#include "core/app_context.hpp"
#include "core/bridge.hpp"
#include "core/embedded_files.hpp"
#include "core/host_commands.hpp"
#include "core/launch_gate.hpp"
#include "core/request_handler.hpp"
#include "platform/stack_thread.hpp"
#include "platform/webview_app.hpp"
#include "test_probe.hpp"
#include "wexly/config_file.hpp"

namespace {

// Wires the platform's parts, the start-up context, the command bridge and the window's callbacks
// together as locals of main, then hands control to the platform's run. The callbacks capture
// those locals by reference, so the locals must outlive run. One launch gate links the paths:
// input at the window is noted in it, and both the bridge's commands and links opened outside are
// given it. Failures end in fail, which exits without unwinding main.
[[noreturn]] void fail(const std::string& message) {
    std::cerr << "wexly-desktop: " << message << "\n";
    std::exit(EXIT_FAILURE);
}

}  // namespace

int main() {
    using namespace wexly;

    auto platform = make_platform();

    // Stays empty until the lambda on the other thread fills it. Because fail never returns, the
    // dereferences after the try block count on a built context.
    std::optional<AppContext> context;
    try {
        if (!run_on_thread_with_stack(kContextStackSize, [&] {
                context = build_app_context(embedded_client_assets(), user_config_path());
            })) {
            fail("unable to create thread with 8MiB stack");
        }
    } catch (const std::exception& error) {
        fail(error.what());
    }

    LaunchGate launch_gate;
    CommandBridge bridge(context->permissions);
    add_host_commands(bridge, *platform.credentials, *platform.opener, launch_gate, *platform.saver,
                      *platform.downloader);

    // The bridge must already have its host commands here, since messages can arrive once run
    // starts.
    const AppCallbacks callbacks{
        .serve = [&](std::string_view path) { return serve_path(*context, path); },
        .on_message =
            [&](const std::string& window_label, const std::string& origin, const std::string& message,
                ReplyFn reply) { bridge.dispatch_message(window_label, origin, message, std::move(reply)); },
        .page_scripts = {kLinkInterceptionScript},
        .open_outside =
            [&](const std::string& url) {
                // The address itself stays out of the log: it may carry a token or a search.
                if (const auto refusal = open_with_system(*platform.opener, launch_gate, url)) {
                    std::cerr << "wexly-desktop: a link was not opened: " << *refusal << "\n";
                }
            },
        .on_user_input = [&] { launch_gate.note_user_input(LaunchGate::Clock::now()); },
        .probe_script = test_probe_script(),
    };
    // An empty result means the window ran and closed; a value is the reason for a failing exit
    // status.
    if (const auto error = platform.app->run(*context, callbacks)) {
        fail("running the application failed: " + *error);
    }
    return EXIT_SUCCESS;
}
