// Shows the native save dialog over the window and writes the text to the file the person chose, and
// nowhere else: the dialog's answer is the only path this code ever writes to.
#include "platform/gtk/native_file_saver.hpp"

#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/save_dialog.hpp"

namespace wexly::gtk {
namespace {

struct PendingSave {
    GObjectPtr<GtkFileChooserNative> chooser;
    std::string content;
    FileSaver::Done done;
    bool* open;
};

FileSaver::Outcome write_chosen(GtkFileChooser* chooser, const std::string& content) {
    GObjectPtr<GFile> file(gtk_file_chooser_get_file(chooser));
    if (!file) return {false, std::string("the dialog named no file")};
    GErrorSlot error;
    // Written beside the target and renamed over it, so a failed write leaves any old file whole.
    if (!g_file_replace_contents(file.get(), content.data(), content.size(), nullptr, FALSE,
                                 G_FILE_CREATE_REPLACE_DESTINATION, nullptr, nullptr, error.out())) {
        const auto failure = error.take();
        return {false, std::string(failure ? failure->message : "the file could not be written")};
    }
    return {true, std::nullopt};
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
    *pending->open = false;
    const auto outcome = response == GTK_RESPONSE_ACCEPT
                             ? write_chosen(GTK_FILE_CHOOSER(dialog), pending->content)
                             : FileSaver::Outcome{};
    pending->done(outcome);
}

}  // namespace

void NativeFileSaver::save(const std::string& suggested_name, const std::string& content, Done done) {
    if (open_) return done({false, std::string("a save dialog is already open")});
    auto pending = std::make_unique<PendingSave>(
        PendingSave{make_save_dialog("Save Document", suggested_name), content, std::move(done), &open_});
    auto* dialog = GTK_NATIVE_DIALOG(pending->chooser.get());
    // The pending save owns the dialog and is freed by the one response every dialog ends with.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending.release());
    open_ = true;
    gtk_native_dialog_show(dialog);
}

}  // namespace wexly::gtk
