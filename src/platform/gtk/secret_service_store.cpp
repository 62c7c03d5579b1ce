// The session token in the Secret Service (libsecret); memory for this run when no Secret Service can keep it.
#include "platform/gtk/secret_service_store.hpp"

#include <iostream>
#include <memory>

#include "platform/gtk/quiet_secret_service.hpp"

namespace wexly::gtk {

namespace {

// Keeps credentials in the Secret Service through asynchronous libsecret calls and switches to a
// memory store when the service cannot be used. Each of get, set and remove first obtains the
// service from with_service, then starts a SecretCall whose finish function either reports the
// result or repeats the operation on memory_. fall_back_if_unavailable decides between the two,
// and once it has set unavailable_ the operations go straight to memory. Callbacks hold a plain
// pointer to the store, so it must outlive its calls. This schema and its "key" attribute identify
// the stored entries.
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

// A daemon that is started but never answers must not hold the client's boot or a sign-in; one that works
// answers in milliseconds, and none ever waits for a person, since prompts are refused.
constexpr guint kAnswerTimeoutSeconds = 5;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

// The key is the sole attribute, so storing a key again replaces its entry, and lookup and clear
// find it by the key alone.
Attributes key_attributes(const std::string& key) {
  return Attributes(secret_attributes_build(token_schema(), "key", key.c_str(), nullptr));
}

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

// One libsecret call in flight: its cancellable, its time-out and what to do with the result.
struct SecretCall {
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  // The id of the running timer, or 0 when there is none left to remove.
  guint timeout = 0;
  std::function<void(GAsyncResult*)> finish;

  // The returned call owns itself until `on_done` runs.
  static SecretCall* start(std::function<void(GAsyncResult*)> finish) {
    // The timer and the libsecret call both get the bare pointer. The caller must pass the result
    // to a libsecret function together with on_done, which is the one place that frees it.
    auto call = std::make_unique<SecretCall>();
    call->finish = std::move(finish);
    call->timeout = g_timeout_add_seconds(kAnswerTimeoutSeconds, on_timeout, call.get());
    return call.release();
  }

  // Only cancels; the call still ends through on_done. With no answer after 5 seconds, libsecret
  // reports a cancelled operation in the G_IO_ERROR domain, which fall_back_if_unavailable takes
  // as unavailable.
  static gboolean on_timeout(gpointer data) {
    auto* call = static_cast<SecretCall*>(data);
    // Returning G_SOURCE_REMOVE drops the timer, so the id is cleared to keep on_done from
    // removing it a second time.
    call->timeout = 0;
    g_cancellable_cancel(call->cancellable.get());
    return G_SOURCE_REMOVE;
  }

  static void on_done(GObject*, GAsyncResult* result, gpointer data) {
    // Takes ownership back, so the call is freed after finish has run, even if finish returns
    // early.
    std::unique_ptr<SecretCall> call(static_cast<SecretCall*>(data));
    // A timer left running would fire on a freed call.
    if (call->timeout) g_source_remove(call->timeout);
    call->finish(result);
  }
};

}  // namespace

// Runs the work with an open service or with an error, one of them null. The work may run before
// this returns, when the service is already open, or later from the main loop. The error is valid
// only while the work runs.
void SecretServiceStore::with_service(ServiceWork work) {
  if (service_) return work(service_.get(), nullptr);
  auto* call = SecretCall::start([this, work](GAsyncResult* result) {
    GErrorSlot error;
    GObjectPtr<SecretService> service(secret_service_open_finish(result, error.out()));
    if (!service) {
      const auto failure = error.take();
      // Makes sure the work gets an error to look at, since fall_back_if_unavailable reads it
      // without a null test.
      GErrorPtr unknown(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "no Secret Service"));
      return work(nullptr, failure ? failure.get() : unknown.get());
    }
    // Two operations started before the first open finishes each open a service. The first to
    // finish is kept and the later one dropped, so pointers already handed to running calls stay
    // valid.
    if (!service_) service_ = std::move(service);
    work(service_.get(), nullptr);
  });
  secret_service_open(quiet_secret_service_type(), nullptr, SECRET_SERVICE_NONE, call->cancellable.get(),
                      SecretCall::on_done, call);
}

// The error must not be null. A time-out, for example, gives true, while an error in the
// SECRET_ERROR domain gives false and is reported to the caller.
bool SecretServiceStore::fall_back_if_unavailable(const GError* error) {
  // Errors of the Secret Service itself are real answers; bus, time-out and refused-prompt errors mean it
  // cannot keep the token now.
  if (error->domain == SECRET_ERROR) return false;
  // The switch is made once and not undone, so the warning appears a single time however many
  // calls fail.
  if (!unavailable_) {
    unavailable_ = true;
    std::cerr << "wexly-desktop: warning: the Secret Service cannot be used (" << error->message
              << "); the session token is kept in memory for this run only\n";
  }
  return true;
}

// Reports an error text, a value, or neither when the key has no entry.
void SecretServiceStore::get(const std::string& key, GetDone done) {
  if (unavailable_) return memory_.get(key, std::move(done));
  with_service([this, key, done](SecretService* service, const GError* open_error) {
    if (!service) {
      // The result is ignored, because without a service memory is the only choice. After a
      // SECRET_ERROR the flag stays unset, and the next operation tries to open the service again.
      fall_back_if_unavailable(open_error);
      return memory_.get(key, done);
    }
    auto* call = SecretCall::start([this, service, key, done](GAsyncResult* result) {
      GErrorSlot error;
      SecretValuePtr secret(secret_service_lookup_finish(service, result, error.out()));
      // A null secret can mean a failure or a missing entry, so the error decides.
      if (const auto failure = error.take()) {
        if (fall_back_if_unavailable(failure.get())) return memory_.get(key, done);
        return done(std::string("cannot read the credential: ") + failure->message, std::nullopt);
      }
      const char* text = secret ? secret_value_get_text(secret.get()) : nullptr;
      done(std::nullopt, text ? std::optional<std::string>(text) : std::nullopt);
    });
    secret_service_lookup(service, token_schema(), key_attributes(key).get(), call->cancellable.get(),
                          SecretCall::on_done, call);
  });
}

// The finish function keeps its own copy of the value, so the token can still go to memory if the
// service fails halfway.
void SecretServiceStore::set(const std::string& key, const std::string& value, Done done) {
  if (unavailable_) return memory_.set(key, value, std::move(done));
  with_service([this, key, value, done](SecretService* service, const GError* open_error) {
    if (!service) {
      fall_back_if_unavailable(open_error);
      return memory_.set(key, value, done);
    }
    auto* call = SecretCall::start([this, service, key, value, done](GAsyncResult* result) {
      GErrorSlot error;
      secret_service_store_finish(service, result, error.out());
      if (const auto failure = error.take()) {
        if (fall_back_if_unavailable(failure.get())) return memory_.set(key, value, done);
        return done(std::string("cannot store the credential: ") + failure->message);
      }
      done(std::nullopt);
    });
    // The length -1 means text up to the zero byte. The type "text/plain" matters for reading
    // back, as secret_value_get_text returns null for other types.
    std::unique_ptr<SecretValue, SecretValueUnref> secret(secret_value_new(value.c_str(), -1, "text/plain"));
    secret_service_store(service, token_schema(), key_attributes(key).get(), SECRET_COLLECTION_DEFAULT,
                         "Wexly session token", secret.get(), call->cancellable.get(), SecretCall::on_done, call);
  });
}

// Follows the same path as get and set, with clear as the service call.
void SecretServiceStore::remove(const std::string& key, Done done) {
  if (unavailable_) return memory_.remove(key, std::move(done));
  with_service([this, key, done](SecretService* service, const GError* open_error) {
    if (!service) {
      fall_back_if_unavailable(open_error);
      return memory_.remove(key, done);
    }
    auto* call = SecretCall::start([this, service, key, done](GAsyncResult* result) {
      GErrorSlot error;
      // The boolean result is not used: false without an error means that nothing matched, so
      // removing an absent key succeeds.
      secret_service_clear_finish(service, result, error.out());
      if (const auto failure = error.take()) {
        if (fall_back_if_unavailable(failure.get())) return memory_.remove(key, done);
        return done(std::string("cannot delete the credential: ") + failure->message);
      }
      done(std::nullopt);
    });
    secret_service_clear(service, token_schema(), key_attributes(key).get(), call->cancellable.get(),
                         SecretCall::on_done, call);
  });
}

}  // namespace wexly::gtk
