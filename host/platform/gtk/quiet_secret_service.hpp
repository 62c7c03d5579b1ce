// A Secret Service connection that never raises the keyring's password prompt: where the daemon would ask the
// person to unlock or create a keyring, the call fails at once instead.
#pragma once

#include <libsecret/secret.h>

namespace wexly::gtk {

// The GType to pass to secret_service_open().
GType quiet_secret_service_type();

}  // namespace wexly::gtk
