// Chooses the GTK backend and its system services for this build.
#include "platform/gtk/gio_url_opener.hpp"
#include "platform/gtk/gtk_webview_app.hpp"
#include "platform/gtk/native_downloader.hpp"
#include "platform/gtk/native_file_saver.hpp"
#include "platform/gtk/secret_service_store.hpp"

namespace wexly {

Platform make_platform() {
    // The engine's downloads belong to the view, which the app makes when it runs.
    auto downloader = std::make_unique<gtk::NativeDownloader>();
    auto app = std::make_unique<gtk::GtkWebViewApp>(*downloader);
    return Platform{
        .app = std::move(app),
        .credentials = std::make_unique<gtk::SecretServiceStore>(),
        .opener = std::make_unique<gtk::GioUrlOpener>(),
        .saver = std::make_unique<gtk::NativeFileSaver>(),
        .downloader = std::move(downloader),
    };
}

}  // namespace wexly
