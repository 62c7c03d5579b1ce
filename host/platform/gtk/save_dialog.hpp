// The system's save dialog as every saving path of the window shows it: over the window, starting in
// the Downloads folder, the suggested name filled in, asking before it replaces a file.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {

GObjectPtr<GtkFileChooserNative> make_save_dialog(const char* title, const std::string& suggested_name);

}  // namespace wexly::gtk
