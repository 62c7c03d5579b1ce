// The system's save dialog through GtkFileChooserNative (the desktop portal where there is one).
#pragma once

#include "core/file_saver.hpp"

namespace wexly::gtk {

class NativeFileSaver final : public FileSaver {
public:
    void save(const std::string& suggested_name, const std::string& content, Done done) override;

private:
    // One dialog at a time: a page cannot stack dialogs over the window.
    bool open_ = false;
};

}  // namespace wexly::gtk
