// The assembled service: database, migrations, demo account, routes, change streams and HTTP server.
#pragma once

#include "auth/secret_box.hpp"
#include "changes/change_feed.hpp"
#include "changes/change_hub.hpp"
#include "http/router.hpp"
#include "http/server.hpp"
#include "routes/services.hpp"
#include "store/database.hpp"
#include "upkeep/record_expiry.hpp"
#include "wexly/user_config.hpp"

namespace wexly {

// libsodium must be initialised before anything draws random bytes.
struct SodiumReady {
    SodiumReady();
};

class App {
public:
    // Opens and migrates the database and creates the demo account when configured.
    explicit App(Config config);
    ~App();

    // Binds the configured address; returns the port (useful when the config asks for port 0).
    int bind();
    // Serves until stop().
    void run();
    void stop();

    const Config& config() const { return config_; }

private:
    SodiumReady sodium_;
    Config config_;
    Database db_;
    SecretBox secrets_;
    ChangeHub changes_;
    Services services_;
    Router router_;
    HttpServer server_;
    // Declared last, so that it stops before the streams it feeds are gone.
    ChangeFeed change_feed_;
    RecordExpiry record_expiry_;
};

}  // namespace wexly
