// The commands the host answers: greet, the session-token credential commands, the opener, saving a file
// and saving a download.
#pragma once

#include <string_view>

#include "core/bridge.hpp"
#include "core/credential_store.hpp"
#include "core/file_downloader.hpp"
#include "core/file_saver.hpp"
#include "core/launch_gate.hpp"

namespace wexly {

// Hands an address to the system's default handler; returns an error text on failure.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual std::optional<std::string> open(const std::string& url) = 0;
};

inline constexpr std::string_view kTokenKey = "wexly_token";
// Session tokens are a few hundred bytes; the cap keeps a page from filling the keyring.
inline constexpr std::size_t kMaxCredentialBytes = 16 * 1024;

std::string greet(std::string_view name);

// Checks the address and the gate, then hands the address to the system; returns an error text on refusal.
std::optional<std::string> open_with_system(UrlOpener& opener, LaunchGate& gate, const std::string& url);

// The permission rules compiled into the program: window "main", the private origin, these commands.
PermissionRules host_permission_rules();

void add_host_commands(CommandBridge& bridge, CredentialStore& credentials, UrlOpener& opener,
                       LaunchGate& gate, FileSaver& saver, FileDownloader& downloader);

}  // namespace wexly
