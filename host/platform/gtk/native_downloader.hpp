// Downloads of the page's object addresses into the file the person picks in the system's save dialog.
// Every other download the engine starts (a navigation to something it cannot show) is cancelled: the
// page writes files only where the person has said.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "core/file_downloader.hpp"

namespace wexly::gtk {

class NativeDownloader final : public FileDownloader {
public:
    NativeDownloader();
    ~NativeDownloader() override;
    NativeDownloader(const NativeDownloader&) = delete;
    NativeDownloader& operator=(const NativeDownloader&) = delete;

    // The view whose page holds the addresses; called once, when the view is made.
    void attach(WebKitWebView* web_view);
    void download(const std::string& url, const std::string& suggested_name, Done done) override;

    // The engine's signals, which reach this object through their user data.
    struct Active;
    bool is_own(WebKitDownload* download) const;
    void choose_destination(WebKitDownload* download);
    void chosen(int response, GtkFileChooser* chooser);
    void failed(const GError* error);
    void finished();

private:
    WebKitWebView* web_view_ = nullptr;
    // One save at a time: a page cannot stack dialogs over the window.
    std::unique_ptr<Active> active_;
    // The engine announces a download it was asked for a moment after the request.
    bool starting_ = false;
};

}  // namespace wexly::gtk
