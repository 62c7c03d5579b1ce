// The commands the host answers: greet, the session-token credential commands and the opener.
#pragma once

#include <string_view>

#include "core/bridge.hpp"
#include "core/credential_store.hpp"

namespace wexly {

// Hands an address to the system's default handler; returns an error text on failure.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual std::optional<std::string> open(const std::string& url) = 0;
};

inline constexpr std::string_view kTokenKey = "wexly_token";

std::string greet(std::string_view name);

// Only "http:", "https:", "mailto:" and "tel:" addresses go to the system.
bool is_openable_url(std::string_view url);

// The permission rules compiled into the program: window "main", the private origin, these commands.
PermissionRules host_permission_rules();

void add_host_commands(CommandBridge& bridge, CredentialStore& credentials, UrlOpener& opener);

}  // namespace wexly
