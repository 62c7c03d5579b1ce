// The GTK 3 + WebKitGTK 4.1 backend: one window, the private origin, the bridge's message handler.
#pragma once

#include "platform/gtk/native_downloader.hpp"
#include "platform/webview_app.hpp"

namespace wexly::gtk {

class GtkWebViewApp final : public WebViewApp {
public:
    explicit GtkWebViewApp(NativeDownloader& downloader) : downloader_(downloader) {}
    std::optional<std::string> run(const AppContext& context, const AppCallbacks& callbacks) override;

private:
    NativeDownloader& downloader_;
};

}  // namespace wexly::gtk
