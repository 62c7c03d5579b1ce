// The Content-Security-Policy sent with every answer of the private origin.
#include "core/content_policy.hpp"

namespace wexly {

std::string content_security_policy(std::string_view service_origin) {
    return "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; connect-src " +
           std::string(service_origin) + "; img-src 'self' data:";
}

}  // namespace wexly
