// The download's life: the engine reads the object address, asks where to write it (the save dialog
// answers), writes it there, and ends with "finished" after a "failed" when it did not get there. The
// page's reply waits for that end, so it learns saved, cancelled or the reason it failed.
#include "platform/gtk/native_downloader.hpp"

#include <iostream>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/save_dialog.hpp"

namespace wexly::gtk {

struct NativeDownloader::Active {
    GObjectPtr<WebKitDownload> download;
    std::string suggested_name;
    Done done;
    GObjectPtr<GtkFileChooserNative> dialog;
    bool cancelled = false;
    std::optional<std::string> failure;
};

namespace {

NativeDownloader& owner(gpointer data) { return *static_cast<NativeDownloader*>(data); }

gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer data) {
    // The name the page suggested stands; the engine's own (from the address) would be a UUID.
    owner(data).choose_destination(download);
    return TRUE;
}

void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    owner(data).chosen(response, GTK_FILE_CHOOSER(dialog));
}

void on_failed(WebKitDownload*, GError* error, gpointer data) { owner(data).failed(error); }

void on_finished(WebKitDownload*, gpointer data) { owner(data).finished(); }

gboolean cancel_stray(WebKitDownload* download, gchar*, gpointer) {
    webkit_download_cancel(download);
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    if (owner(data).is_own(download)) return;
    std::cerr << "wexly-desktop: a download the page did not ask to save was cancelled\n";
    g_signal_connect(download, "decide-destination", G_CALLBACK(cancel_stray), nullptr);
}

}  // namespace

NativeDownloader::NativeDownloader() = default;
NativeDownloader::~NativeDownloader() = default;

void NativeDownloader::attach(WebKitWebView* web_view) {
    web_view_ = web_view;
    g_signal_connect(webkit_web_view_get_context(web_view), "download-started",
                     G_CALLBACK(on_download_started), this);
}

bool NativeDownloader::is_own(WebKitDownload* download) const {
    return starting_ || (active_ && active_->download.get() == download);
}

void NativeDownloader::download(const std::string& url, const std::string& suggested_name, Done done) {
    if (!web_view_) return done({false, std::string("the window is not ready")});
    if (active_) return done({false, std::string("a save dialog is already open")});
    active_ = std::make_unique<Active>();
    active_->suggested_name = suggested_name;
    active_->done = std::move(done);
    starting_ = true;
    active_->download.reset(webkit_web_view_download_uri(web_view_, url.c_str()));
    starting_ = false;
    auto* download = active_->download.get();
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), this);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), this);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), this);
}

void NativeDownloader::choose_destination(WebKitDownload* download) {
    if (!active_ || active_->download.get() != download) return;
    active_->dialog = make_save_dialog("Save File", active_->suggested_name);
    auto* dialog = GTK_NATIVE_DIALOG(active_->dialog.get());
    g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), this);
    gtk_native_dialog_show(dialog);
}

void NativeDownloader::chosen(int response, GtkFileChooser* chooser) {
    if (!active_) return;
    auto* download = active_->download.get();
    GObjectPtr<GFile> file(response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_file(chooser) : nullptr);
    if (!file) {
        active_->cancelled = true;
        webkit_download_cancel(download);
        return;
    }
    GCharPtr uri(g_file_get_uri(file.get()));
    // The dialog has already asked whether to replace a file of that name.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, uri.get());
}

void NativeDownloader::failed(const GError* error) {
    if (!active_) return;
    const bool cancelled =
        g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    if (!(cancelled && active_->cancelled))
        active_->failure = error && error->message ? error->message : "the download failed";
}

void NativeDownloader::finished() {
    if (!active_) return;
    // Let go first: the reply may let the page ask for the next download at once.
    const auto ended = std::move(active_);
    g_signal_handlers_disconnect_by_data(ended->download.get(), this);
    if (ended->failure) return ended->done({false, ended->failure});
    ended->done({!ended->cancelled, std::nullopt});
}

}  // namespace wexly::gtk
