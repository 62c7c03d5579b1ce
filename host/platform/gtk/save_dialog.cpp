// The save dialog through GtkFileChooserNative (the desktop portal where there is one).
#include "platform/gtk/save_dialog.hpp"

namespace wexly::gtk {
namespace {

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

}  // namespace

GObjectPtr<GtkFileChooserNative> make_save_dialog(const char* title, const std::string& suggested_name) {
    GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
        title, dialog_parent(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
    auto* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, starting_folder());
    gtk_file_chooser_set_current_name(chooser, suggested_name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog.get()), TRUE);
    return dialog;
}

}  // namespace wexly::gtk
