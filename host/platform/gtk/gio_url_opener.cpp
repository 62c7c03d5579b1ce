// Opens addresses with the desktop's default handler through GIO.
#include "platform/gtk/gio_url_opener.hpp"

#include <gio/gio.h>

#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {

std::optional<std::string> GioUrlOpener::open(const std::string& url) {
    GErrorSlot error;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, error.out())) return std::nullopt;
    const auto failure = error.take();
    return failure ? failure->message : "no application opens this address";
}

}  // namespace wexly::gtk
