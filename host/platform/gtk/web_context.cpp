// The engine's context: the profile folders private to the user, the web process sandbox, the app's scheme.
#include "platform/gtk/web_context.hpp"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/gtk/app_scheme.hpp"

namespace wexly::gtk {

namespace {

// The profile holds the page's storage and cache, which no other user may read: "{base}/wexly" and
// "{base}/wexly/webview" are created with mode 0700, or narrowed to it when they already exist.
std::string private_profile_folder(const char* base) {
    GCharPtr app_folder(g_build_filename(base, "wexly", nullptr));
    GCharPtr profile_folder(g_build_filename(app_folder.get(), "webview", nullptr));
    for (const char* folder : {app_folder.get(), profile_folder.get()}) {
        if (g_mkdir_with_parents(folder, 0700) != 0 || g_chmod(folder, 0700) != 0) {
            throw std::runtime_error(std::string("cannot make the folder ") + folder +
                                     " private: " + std::strerror(errno));
        }
    }
    return profile_folder.get();
}

}  // namespace

GObjectPtr<WebKitWebContext> make_web_context(Session& session) {
    const auto data_folder = private_profile_folder(g_get_user_data_dir());
    const auto cache_folder = private_profile_folder(g_get_user_cache_dir());
    GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
        "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr));
    GObjectPtr<WebKitWebContext> web_context(
        webkit_web_context_new_with_website_data_manager(data_manager.get()));

    // The web process runs in its own namespaces under a system-call filter (bubblewrap). The page needs no
    // file of the machine: its files come from the host and its data goes through the network process.
    webkit_web_context_set_sandbox_enabled(web_context.get(), TRUE);

    // A single-document program: the engine's large page caches only cost memory here.
    webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    register_app_scheme(web_context.get(), session);
    return web_context;
}

}  // namespace wexly::gtk
