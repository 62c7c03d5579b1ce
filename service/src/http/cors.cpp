// CORS headers and preflight answers.
#include "http/cors.hpp"

#include "http/error_mapper.hpp"

#include <algorithm>

namespace wexly {

bool CorsPolicy::allows(const std::string& origin) const {
    // The comparison covers scheme, host and port as one text; the empty check stops a missing
    // Origin from matching an empty list entry.
    return !origin.empty() && std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

bool CorsPolicy::permits(const HttpRequest& request) const {
    // Asks whether the header exists, so an empty Origin is refused, unlike an absent one.
    if (!request.headers.has("Origin")) return true;
    std::string origin = request.header("Origin");
    std::string host = request.header("Host");
    return allows(origin) || (!host.empty() && (origin == "http://" + host || origin == "https://" + host));
}

void CorsPolicy::apply(const HttpRequest& request, HttpResponse& response) const {
    // Set before the origin test, so caches also keep apart the answers that lack the allow
    // header.
    response.set_header("Vary", "Origin");
    std::string origin = request.header("Origin");
    if (!allows(origin)) return;
    response.set_header("Access-Control-Allow-Origin", origin);
}

// Does not set Access-Control-Allow-Origin itself; browsers also need that header, which apply
// adds.
void CorsPolicy::answer_preflight(const HttpRequest& request, HttpResponse& response) const {
    if (!allows(request.header("Origin"))) {
        write_error(response, 403, "Origin not allowed");
        return;
    }
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, X-API-Key, Accept");
    response.set_header("Access-Control-Max-Age", "600");
}

}  // namespace wexly
