// The session token in the Secret Service (libsecret); memory for this run when no Secret Service answers.
#include "platform/gtk/secret_service_store.hpp"

#include <libsecret/secret.h>

#include <iostream>

#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {

namespace {

const SecretSchema* token_schema() {
  static const SecretSchema schema{"com.quillmarsh.wexly.Credential",
                                   SECRET_SCHEMA_NONE,
                                   {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
  return &schema;
}

// A daemon that is started but never answers (no prompter on a headless display, say) must not hold the
// client's boot forever; a person unlocking a keyring needs far less than this.
constexpr guint kAnswerTimeoutSeconds = 20;

struct SecretFree {
  void operator()(gchar* secret) const { secret_password_free(secret); }
};

}  // namespace

// One libsecret call in flight: its cancellable, its time-out and what to do with the result.
struct SecretCall {
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  guint timeout = 0;
  std::function<void(GAsyncResult*)> finish;

  // The returned call owns itself until `on_done` runs.
  static SecretCall* start(std::function<void(GAsyncResult*)> finish) {
    auto call = std::make_unique<SecretCall>();
    call->finish = std::move(finish);
    call->timeout = g_timeout_add_seconds(kAnswerTimeoutSeconds, on_timeout, call.get());
    return call.release();
  }

  static gboolean on_timeout(gpointer data) {
    auto* call = static_cast<SecretCall*>(data);
    call->timeout = 0;
    g_cancellable_cancel(call->cancellable.get());
    return G_SOURCE_REMOVE;
  }

  static void on_done(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<SecretCall> call(static_cast<SecretCall*>(data));
    if (call->timeout) g_source_remove(call->timeout);
    call->finish(result);
  }
};

bool SecretServiceStore::fall_back_if_unavailable(const GError* error) {
  // Errors of the Secret Service itself are real answers; bus and time-out errors mean nobody answered.
  if (error->domain == SECRET_ERROR) return false;
  if (!unavailable_) {
    unavailable_ = true;
    std::cerr << "wexly-desktop: warning: no Secret Service answered (" << error->message
              << "); the session token is kept in memory for this run only\n";
  }
  return true;
}

void SecretServiceStore::get(const std::string& key, GetDone done) {
  if (unavailable_) return memory_.get(key, std::move(done));
  auto* call = SecretCall::start([this, key, done](GAsyncResult* result) {
    GErrorSlot error;
    std::unique_ptr<gchar, SecretFree> secret(secret_password_lookup_finish(result, error.out()));
    if (const auto failure = error.take()) {
      if (fall_back_if_unavailable(failure.get())) return memory_.get(key, done);
      return done(std::string("cannot read the credential: ") + failure->message, std::nullopt);
    }
    done(std::nullopt, secret ? std::optional<std::string>(secret.get()) : std::nullopt);
  });
  secret_password_lookup(token_schema(), call->cancellable.get(), SecretCall::on_done, call, "key", key.c_str(),
                         nullptr);
}

void SecretServiceStore::set(const std::string& key, const std::string& value, Done done) {
  if (unavailable_) return memory_.set(key, value, std::move(done));
  auto* call = SecretCall::start([this, key, value, done](GAsyncResult* result) {
    GErrorSlot error;
    secret_password_store_finish(result, error.out());
    if (const auto failure = error.take()) {
      if (fall_back_if_unavailable(failure.get())) return memory_.set(key, value, done);
      return done(std::string("cannot store the credential: ") + failure->message);
    }
    done(std::nullopt);
  });
  secret_password_store(token_schema(), SECRET_COLLECTION_DEFAULT, "Wexly session token", value.c_str(),
                        call->cancellable.get(), SecretCall::on_done, call, "key", key.c_str(), nullptr);
}

void SecretServiceStore::remove(const std::string& key, Done done) {
  if (unavailable_) return memory_.remove(key, std::move(done));
  auto* call = SecretCall::start([this, key, done](GAsyncResult* result) {
    GErrorSlot error;
    secret_password_clear_finish(result, error.out());
    if (const auto failure = error.take()) {
      if (fall_back_if_unavailable(failure.get())) return memory_.remove(key, done);
      return done(std::string("cannot delete the credential: ") + failure->message);
    }
    done(std::nullopt);
  });
  secret_password_clear(token_schema(), call->cancellable.get(), SecretCall::on_done, call, "key", key.c_str(),
                        nullptr);
}

}  // namespace wexly::gtk
