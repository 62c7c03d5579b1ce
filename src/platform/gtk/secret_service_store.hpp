// The session token in the Secret Service (libsecret); memory for this run when no Secret Service answers.
#pragma once

#include <glib.h>

#include "core/credential_store.hpp"

namespace wexly::gtk {

class SecretServiceStore final : public CredentialStore {
 public:
  void get(const std::string& key, GetDone done) override;
  void set(const std::string& key, const std::string& value, Done done) override;
  void remove(const std::string& key, Done done) override;

 private:
  friend struct SecretCall;
  // Returns true when the caller should redo its operation on the memory store.
  bool fall_back_if_unavailable(const GError* error);

  bool unavailable_ = false;
  MemoryCredentialStore memory_;
};

}  // namespace wexly::gtk
