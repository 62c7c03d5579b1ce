// The session token in the Secret Service (libsecret); memory for this run when no Secret Service can keep
// it.
#include "platform/gtk/secret_service_store.hpp"

#include <iostream>
#include <memory>

#include "platform/gtk/quiet_secret_service.hpp"

namespace wexly::gtk {

namespace {

// Keeps credentials in the Secret Service through asynchronous calls and turns to memory_ when the
// service cannot be used. Each operation passes through with_service, which opens the connection
// if needed, and then starts a SecretCall that limits the wait. When the call ends, a SECRET_ERROR
// is reported to the caller, while any other error sets unavailable_ and repeats the operation in
// memory, where all later ones go too. The callbacks capture a plain `this`, so the store must
// outlive its calls in flight.
const SecretSchema* token_schema() {
    static const SecretSchema schema{
        "com.quillmarsh.wexly.Credential",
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
    // Zero means that no timer is pending.
    guint timeout = 0;
    std::function<void(GAsyncResult*)> finish;

    // The returned call owns itself until `on_done` runs.
    static SecretCall* start(std::function<void(GAsyncResult*)> finish) {
        // The timer and the libsecret call both hold this plain pointer, so the caller must pass
        // it with on_done to one asynchronous call; nothing else frees it.
        auto call = std::make_unique<SecretCall>();
        call->finish = std::move(finish);
        call->timeout = g_timeout_add_seconds(kAnswerTimeoutSeconds, on_timeout, call.get());
        return call.release();
    }

    static gboolean on_timeout(gpointer data) {
        auto* call = static_cast<SecretCall*>(data);
        // Returning G_SOURCE_REMOVE ends the timer, so the id is cleared to keep on_done from
        // removing it again. Cancelling does not finish the call: on_done still runs, with a
        // cancelled error, which is outside SECRET_ERROR and so leads to the memory store.
        call->timeout = 0;
        g_cancellable_cancel(call->cancellable.get());
        return G_SOURCE_REMOVE;
    }

    static void on_done(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<SecretCall> call(static_cast<SecretCall*>(data));
        // A timer left running would fire on a freed call.
        if (call->timeout) g_source_remove(call->timeout);
        call->finish(result);
    }
};

}  // namespace

// Runs `in_memory` or `work` at once when the state is already known, and otherwise after the
// connection has been opened.
void SecretServiceStore::with_service(std::function<void(SecretService*)> work,
                                      std::function<void()> in_memory) {
    if (unavailable_) return in_memory();
    if (service_) return work(service_.get());
    auto* call = SecretCall::start([this, work, in_memory](GAsyncResult* result) {
        GErrorSlot error;
        GObjectPtr<SecretService> service(secret_service_open_finish(result, error.out()));
        if (!service) {
            const auto failure = error.take();
            GErrorPtr unknown(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "no Secret Service"));
            // The result is ignored because without a connection this operation can only use
            // memory. After a SECRET_ERROR, unavailable_ stays false, so the next operation tries
            // to open the service again.
            fall_back_if_unavailable(failure ? failure.get() : unknown.get());
            return in_memory();
        }
        // Operations begun before the first open finishes each open a connection. The first to
        // arrive is kept and never replaced, so the plain pointers given to `work` stay valid as
        // long as the store.
        if (!service_) service_ = std::move(service);
        work(service_.get());
    });
    secret_service_open(quiet_secret_service_type(), nullptr, SECRET_SERVICE_NONE, call->cancellable.get(),
                        SecretCall::on_done, call);
}

bool SecretServiceStore::fall_back_if_unavailable(const GError* error) {
    // Errors of the Secret Service itself are real answers; bus, time-out and refused-prompt errors mean it
    // cannot keep the token now.
    if (error->domain == SECRET_ERROR) return false;
    // Several calls in flight can fail together; the warning is printed for the first only.
    if (!unavailable_) {
        unavailable_ = true;
        std::cerr << "wexly-desktop: warning: the Secret Service cannot be used (" << error->message
                  << "); the session token is kept in memory for this run only\n";
    }
    return true;
}

std::function<void(GAsyncResult*)> SecretServiceStore::plain_answer(SecretService* service,
                                                                    PlainFinish finish, std::string failing,
                                                                    Done done,
                                                                    std::function<void()> in_memory) {
    return [this, service, finish, failing, done, in_memory](GAsyncResult* result) {
        GErrorSlot error;
        // The error decides, not the returned gboolean: clearing a key that has no item returns
        // FALSE without an error and counts as success.
        finish(service, result, error.out());
        if (const auto failure = error.take()) {
            // `done` is left to the memory operation here, so it is not also called with the
            // error. A store that gets no answer for 5 seconds, for example, is cancelled and then
            // repeated in memory.
            if (fall_back_if_unavailable(failure.get())) return in_memory();
            return done(failing + ": " + failure->message);
        }
        done(std::nullopt);
    };
}

void SecretServiceStore::get(const std::string& key, GetDone done) {
    // Memory holds only what set() put there during this run; values already in the service are
    // not copied over.
    const auto in_memory = [this, key, done] { memory_.get(key, done); };
    with_service(
        [this, key, done, in_memory](SecretService* service) {
            auto* call = SecretCall::start([this, service, done, in_memory](GAsyncResult* result) {
                GErrorSlot error;
                SecretValuePtr secret(secret_service_lookup_finish(service, result, error.out()));
                if (const auto failure = error.take()) {
                    if (fall_back_if_unavailable(failure.get())) return in_memory();
                    return done(std::string("cannot read the credential: ") + failure->message, std::nullopt);
                }
                // No matching item gives a null secret without an error, which is answered as no
                // error and no value.
                const char* text = secret ? secret_value_get_text(secret.get()) : nullptr;
                done(std::nullopt, text ? std::optional<std::string>(text) : std::nullopt);
            });
            secret_service_lookup(service, token_schema(), key_attributes(key).get(), call->cancellable.get(),
                                  SecretCall::on_done, call);
        },
        in_memory);
}

void SecretServiceStore::set(const std::string& key, const std::string& value, Done done) {
    const auto in_memory = [this, key, value, done] { memory_.set(key, value, done); };
    with_service(
        [this, key, value, done, in_memory](SecretService* service) {
            auto* call = SecretCall::start(plain_answer(service, secret_service_store_finish,
                                                        "cannot store the credential", done, in_memory));
            // The length -1 means the text ends at its first NUL. The "text/plain" type matters to
            // get(), since secret_value_get_text() returns null for other types.
            SecretValuePtr secret(secret_value_new(value.c_str(), -1, "text/plain"));
            // An item with the same attributes in the collection is updated, so setting a key
            // again replaces its value.
            secret_service_store(service, token_schema(), key_attributes(key).get(),
                                 SECRET_COLLECTION_DEFAULT, "Wexly session token", secret.get(),
                                 call->cancellable.get(), SecretCall::on_done, call);
        },
        in_memory);
}

void SecretServiceStore::remove(const std::string& key, Done done) {
    const auto in_memory = [this, key, done] { memory_.remove(key, done); };
    with_service(
        [this, key, done, in_memory](SecretService* service) {
            auto* call = SecretCall::start(plain_answer(service, secret_service_clear_finish,
                                                        "cannot delete the credential", done, in_memory));
            secret_service_clear(service, token_schema(), key_attributes(key).get(), call->cancellable.get(),
                                 SecretCall::on_done, call);
        },
        in_memory);
}

}  // namespace wexly::gtk
