// The Content-Security-Policy sent with every answer of the private origin.
#pragma once

#include <string>
#include <string_view>

namespace wexly {

// Scripts, styles, fonts and images from the app itself only (images also as data: addresses), no frames or
// plugins, no inline scripts or eval, and connections to the service alone.
std::string content_security_policy(std::string_view service_origin);

}  // namespace wexly
