// A Secret Service connection that never raises the keyring's password prompt: libsecret routes every prompt
// through these class hooks, which refuse it. A prompt would cover the window and hold the call until it is
// answered, and the app keeps the token in memory for the run instead.
#include "platform/gtk/quiet_secret_service.hpp"

#include <gio/gio.h>

namespace {

constexpr const char* kPromptRefused =
    "the keyring is locked or missing, and the window does not ask to unlock it";

struct QuietSecretService {
    SecretService parent;
};

struct QuietSecretServiceClass {
    SecretServiceClass parent_class;
};

// The daemon keeps a prompt it handed out until it is performed or dismissed.
void dismiss(SecretPrompt* prompt) {
    g_dbus_proxy_call(G_DBUS_PROXY(prompt), "Dismiss", g_variant_new("()"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                      -1, nullptr, nullptr, nullptr);
}

GVariant* refuse_prompt_sync(SecretService*, SecretPrompt* prompt, GCancellable*, const GVariantType*,
                             GError** error) {
    dismiss(prompt);
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, kPromptRefused);
    return nullptr;
}

void refuse_prompt_async(SecretService* self, SecretPrompt* prompt, const GVariantType*, GCancellable*,
                         GAsyncReadyCallback callback, gpointer data) {
    dismiss(prompt);
    g_task_report_new_error(self, callback, data, reinterpret_cast<gpointer>(&refuse_prompt_async),
                            G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "%s", kPromptRefused);
}

GVariant* refuse_prompt_finish(SecretService*, GAsyncResult* result, GError** error) {
    return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

}  // namespace

G_DEFINE_TYPE(QuietSecretService, quiet_secret_service, SECRET_TYPE_SERVICE)

static void quiet_secret_service_init(QuietSecretService*) {}

static void quiet_secret_service_class_init(QuietSecretServiceClass* klass) {
    auto* service_class = SECRET_SERVICE_CLASS(klass);
    service_class->prompt_sync = refuse_prompt_sync;
    service_class->prompt_async = refuse_prompt_async;
    service_class->prompt_finish = refuse_prompt_finish;
}

namespace wexly::gtk {

GType quiet_secret_service_type() { return quiet_secret_service_get_type(); }

}  // namespace wexly::gtk
