// The seam between the platform-free host and a system web engine; one backend per system.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/app_context.hpp"
#include "core/bridge.hpp"
#include "core/credential_store.hpp"
#include "core/file_downloader.hpp"
#include "core/file_saver.hpp"
#include "core/host_commands.hpp"
#include "core/request_handler.hpp"

namespace wexly {

struct AppCallbacks {
    // Answers every request of the private origin.
    std::function<std::variant<ServedFile, AssetNotFound>(std::string_view path)> serve;
    // Receives every bridge message with the calling window's label and the page's origin.
    std::function<void(const std::string& window_label, const std::string& origin, const std::string& message,
                       ReplyFn reply)>
        on_message;
    // Scripts run in the app's own pages before their scripts, after the bridge and the settings.
    std::vector<std::string_view> page_scripts;
    // A navigation to a web address, which leaves the window for the system's browser.
    std::function<void(const std::string& url)> open_outside;
    // The person at the window pressed a mouse button or a key.
    std::function<void()> on_user_input;
    // Test builds only: a function body evaluated once after the first page load; its result is printed.
    std::optional<std::string> probe_script;
};

class WebViewApp {
public:
    WebViewApp() = default;
    WebViewApp(const WebViewApp&) = delete;
    WebViewApp& operator=(const WebViewApp&) = delete;
    virtual ~WebViewApp() = default;

    // Creates the window from the context and runs the event loop until the window closes.
    // Returns the engine's error text when the application cannot run.
    virtual std::optional<std::string> run(const AppContext& context, const AppCallbacks& callbacks) = 0;
};

// The system services a backend brings along with its engine.
struct Platform {
    std::unique_ptr<WebViewApp> app;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<UrlOpener> opener;
    std::unique_ptr<FileSaver> saver;
    std::unique_ptr<FileDownloader> downloader;
};

Platform make_platform();

}  // namespace wexly
