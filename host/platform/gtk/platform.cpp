// Chooses the GTK backend and its system services for this build.
#include "platform/gtk/gio_url_opener.hpp"
#include "platform/gtk/gtk_webview_app.hpp"
#include "platform/gtk/native_file_saver.hpp"
#include "platform/gtk/secret_service_store.hpp"

namespace wexly {

Platform make_platform() {
    return Platform{
        .app = std::make_unique<gtk::GtkWebViewApp>(),
        .credentials = std::make_unique<gtk::SecretServiceStore>(),
        .opener = std::make_unique<gtk::GioUrlOpener>(),
        .saver = std::make_unique<gtk::NativeFileSaver>(),
    };
}

}  // namespace wexly
