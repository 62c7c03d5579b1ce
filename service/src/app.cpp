// Start-up order: sodium, database and schema, secrets, demo data, routes, server.
#include "app.hpp"

#include "assistant/bounded_assistant.hpp"
#include "assistant/deterministic_assistant.hpp"
#include "assistant/model/model_assistant.hpp"
#include "demo_seed.hpp"
#include "http/request_log.hpp"
#include "routes/routes.hpp"
#include "store/migrations.hpp"
#include "store/user_revisions.hpp"
#include "wexly/config_script.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace wexly {

namespace {

// Hands back the same database so that the migration can run inside App's initialiser list: the
// schema is in place before services_ and each member declared after it are built.
Database& migrated(Database& db) {
    auto connection = db.acquire();
    migrate(*connection);
    return db;
}

// A positive setting is taken as it is; zero or less falls back to two connections more than there
// are workers, so 4 workers get 6.
std::size_t pool_size(const Config& config) {
    return static_cast<std::size_t>(config.database_pool_size > 0 ? config.database_pool_size
                                                                  : config.workers + 2);
}

// Both callbacks keep a reference to `db`, so the database must outlive the server. App declares
// db_ before server_ and therefore destroys it later.
ServerOptions server_options(const Config& config, Database& db) {
    ServerOptions options;
    options.user_revision = [&db](const std::string& user_id) {
        auto lease = db.acquire();
        return user_revision(*lease, user_id);
    };
    options.release_caches = [&db] { db.release_idle_memory(); };
    options.api_key = config.api_key;
    options.allowed_origins = config.allowed_origins;
    options.workers = config.workers;
    options.listen_host = config.listen_host;
    options.allowed_hosts = config.allowed_hosts;
    if (config.static_dir) {
        std::vector<std::filesystem::path> private_files{config.secret_key_file};
        // Without a PostgreSQL URL the data lives in a local SQLite file, so that file and the
        // side files SQLite may keep next to it join the key file on the list.
        if (config.postgresql_url.empty()) {
            // Inside this block `db` is the path text and hides the Database parameter.
            const std::string db = config.db_path.string();
            private_files.insert(private_files.end(), {db, db + "-wal", db + "-shm", db + "-journal"});
        }
        options.site.emplace(*config.static_dir, config_script(config, std::nullopt),
                             std::move(private_files));
    }
    return options;
}

// The configured language model, with the built-in engine for the JSON it gets wrong. The key is
// read here, once, from the variable the configuration names.
std::shared_ptr<assistant::Assistant> model_engine(const Config& config,
                                                   std::shared_ptr<assistant::Assistant> builtin) {
    const auto& settings = config.assistant;
    assistant::ModelEngineSettings engine;
    engine.server.url = settings.server;
    engine.server.timeout = std::chrono::seconds(settings.timeout_s);
    // An empty variable name means that no key is configured. Once a name is given, an unset
    // variable and an empty one both end start-up with a ConfigError.
    if (!settings.api_key_env.empty()) {
        const char* key = std::getenv(settings.api_key_env.c_str());
        if (!key || !*key)
            throw ConfigError("the environment variable " + settings.api_key_env +
                              " named by \"assistant\".\"api_key_env\" is not set");
        engine.server.api_key = key;
    }
    engine.model = settings.model;
    engine.max_tokens = settings.max_tokens;
    // Half the workers at most, so that model answers never leave the rest of the service waiting.
    engine.most_at_once = static_cast<std::size_t>(std::max(1, config.workers / 2));
    // Names the model and the address, but not the key.
    log_event("assistant: the language model \"" + settings.model + "\" at " + settings.server.address() +
              (settings.server.https ? " over TLS" : ""));
    return std::make_shared<assistant::ModelAssistant>(std::move(engine), std::move(builtin));
}

// The configured engine, held to the answer limits every engine keeps.
std::shared_ptr<assistant::Assistant> assistant_engine(const Config& config) {
    std::shared_ptr<assistant::Assistant> engine = std::make_shared<assistant::DeterministicAssistant>();
    // The deterministic engine is passed as the built-in one before `engine` is overwritten, so
    // the model engine keeps it alive. Either result is then wrapped below.
    if (config.assistant.engine == AssistantConfig::Engine::openai) engine = model_engine(config, engine);
    return std::make_shared<assistant::BoundedAssistant>(std::move(engine));
}

}  // namespace

SodiumReady::SodiumReady() {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// Members are built in the order app.hpp declares them, whatever the order here, so moving a
// declaration changes start-up. The parameter is moved from first; everything after reads config_.
// secrets_ and changes_ are built before migrated(db_) runs, so their constructors cannot count on
// the schema.
App::App(Config config)
    : config_(std::move(config)),
      db_(StoreLocation{config_.db_path, config_.postgresql_url}, pool_size(config_)),
      secrets_(config_.secret_key_file),
      changes_(db_),
      services_{config_, migrated(db_), secrets_, assistant_engine(config_), changes_},
      server_(server_options(config_, db_), router_,
              [this](const std::string& token) { return authenticate_token(services_, token); }),
      change_feed_(db_, changes_, change_source_for(db_)),
      record_expiry_(db_, config_.trash_days) {
    // If seeding or route registration throws, ~App does not run and stop() is not called; only
    // the members' own destructors clean up.
    if (!config_.demo_email.empty()) seed_demo_account(services_);
    register_routes(router_, services_);
}

// Runs while every member is still alive. It may follow an explicit stop(), so the steps there
// must bear being repeated.
App::~App() { stop(); }

int App::bind() { return server_.bind(config_.listen_host, config_.listen_port); }

void App::run() { server_.run(); }

void App::stop() {
    // The flag goes up first, so that code checking it already sees the shutdown when the change
    // streams are finished and the server stops.
    services_.stopping = true;
    changes_.finish_all();
    server_.stop();
}

}  // namespace wexly
