// What route handlers share: the settings, the database, the secret sealer, the assistant engine and
// the change streams.
// Repositories are cheap views made per request over a pooled connection and the signed-in user:
// `auto lease = services.db.acquire(); NoteRepository(*lease, ctx.user_id())`.
#pragma once

#include "assistant/assistant.hpp"
#include "auth/secret_box.hpp"
#include "changes/change_hub.hpp"
#include "store/database.hpp"
#include "wexly/user_config.hpp"

#include <atomic>
#include <memory>

namespace wexly {

struct Services {
    const Config& config;
    Database& db;
    const SecretBox& secrets;
    // Answers chat, the task board's and the note editor's requests; chosen where the service is assembled.
    std::shared_ptr<assistant::Assistant> engine;
    // The open change streams of this instance.
    ChangeHub& changes;
    // Set when the service is stopping; long-running answers (streams) end when they see it.
    std::atomic<bool> stopping{false};
};

}  // namespace wexly
