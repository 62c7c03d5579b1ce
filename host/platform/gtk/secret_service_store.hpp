// The session token in the Secret Service (libsecret); memory for this run when no Secret Service can keep
// it.
#pragma once

#include <libsecret/secret.h>

#include <functional>

#include "core/credential_store.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {

// Every call is asynchronous and bounded in time, so neither the window nor the page ever waits on the
// daemon.
class SecretServiceStore final : public CredentialStore {
public:
    void get(const std::string& key, GetDone done) override;
    void set(const std::string& key, const std::string& value, Done done) override;
    void remove(const std::string& key, Done done) override;

private:
    // Runs `work` with the connection, opened on first use, or `in_memory` when no Secret Service can be
    // used.
    void with_service(std::function<void(SecretService* service)> work, std::function<void()> in_memory);

    // The last step of a store or a clear, which answer success or an error: `failing` names the action.
    using PlainFinish = gboolean (*)(SecretService*, GAsyncResult*, GError**);
    std::function<void(GAsyncResult*)> plain_answer(SecretService* service, PlainFinish finish,
                                                    std::string failing, Done done,
                                                    std::function<void()> in_memory);

    // Returns true when the caller should redo its operation on the memory store.
    bool fall_back_if_unavailable(const GError* error);

    bool unavailable_ = false;
    GObjectPtr<SecretService> service_;
    MemoryCredentialStore memory_;
};

}  // namespace wexly::gtk
