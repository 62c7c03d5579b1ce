// The in-memory credential store, used when no system credential store answers.
#include "core/credential_store.hpp"

namespace wexly {

void MemoryCredentialStore::get(const std::string& key, GetDone done) {
    const auto it = values_.find(key);
    done(std::nullopt, it == values_.end() ? std::nullopt : std::optional(it->second));
}

void MemoryCredentialStore::set(const std::string& key, const std::string& value, Done done) {
    values_.insert_or_assign(key, value);
    done(std::nullopt);
}

void MemoryCredentialStore::remove(const std::string& key, Done done) {
    values_.erase(key);
    done(std::nullopt);
}

}  // namespace wexly
