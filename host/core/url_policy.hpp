// Where the window may go and which addresses may leave it for the system's handlers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wexly {

inline constexpr std::size_t kMaxOpenedUrlLength = 2048;

// Nothing when the address may be handed to the system: an http or https address with a host and no user
// name or password, a mailto address without attachments, or a tel address; all printable ASCII, at most
// kMaxOpenedUrlLength long. Otherwise the reason it may not.
std::optional<std::string> openable_url_problem(std::string_view url);

// An address of the app's own origin, wexly://localhost, and of no other host, port or user.
bool is_app_address(std::string_view url);

enum class NavigationVerdict {
    stay,          // the app's own pages
    open_outside,  // web addresses go to the system's browser instead
    refuse,        // everything else
};

NavigationVerdict decide_navigation(std::string_view url);

}  // namespace wexly
