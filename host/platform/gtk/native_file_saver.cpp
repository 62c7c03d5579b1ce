// Shows the native save dialog over the window and writes the text to the file the person chose, and
// nowhere else: the dialog's answer is the only path this code ever writes to.
#include "platform/gtk/native_file_saver.hpp"

#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {
namespace {

struct PendingSave {
    GObjectPtr<GtkFileChooserNative> chooser;
    std::string content;
    FileSaver::Done done;
    bool* open;
};

// The window the dialog belongs to: the active one, else any shown top-level window.
GtkWindow* dialog_parent() {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* chosen = nullptr;
    for (GList* item = windows; item; item = item->next) {
        auto* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL ||
            !gtk_widget_get_visible(GTK_WIDGET(window)))
            continue;
        if (!chosen || gtk_window_is_active(window)) chosen = window;
    }
    g_list_free(windows);
    return chosen;
}

// Where a download usually goes: the Downloads folder, else home; never the program's working folder.
const char* starting_folder() {
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR) ? downloads : g_get_home_dir();
}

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
        PendingSave{GObjectPtr<GtkFileChooserNative>(gtk_file_chooser_native_new(
                        "Save Document", dialog_parent(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel")),
                    content, std::move(done), &open_});
    auto* chooser = GTK_FILE_CHOOSER(pending->chooser.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, starting_folder());
    gtk_file_chooser_set_current_name(chooser, suggested_name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    auto* dialog = GTK_NATIVE_DIALOG(chooser);
    // The pending save owns the dialog and is freed by the one response every dialog ends with.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending.release());
    open_ = true;
    gtk_native_dialog_show(dialog);
}

}  // namespace wexly::gtk
