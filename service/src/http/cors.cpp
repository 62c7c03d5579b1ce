// CORS headers and preflight answers.
#include "http/cors.hpp"

#include "http/error_mapper.hpp"

#include <algorithm>

namespace wexly {

bool CorsPolicy::allows(const std::string& origin) const {
    return !origin.empty() && std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

void CorsPolicy::apply(const httplib::Request& request, httplib::Response& response) const {
    response.set_header("Vary", "Origin");
    std::string origin = request.get_header_value("Origin");
    if (!allows(origin)) return;
    response.set_header("Access-Control-Allow-Origin", origin);
}

void CorsPolicy::answer_preflight(const httplib::Request& request, httplib::Response& response) const {
    if (!allows(request.get_header_value("Origin"))) {
        write_error(response, 403, "Origin not allowed");
        return;
    }
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, X-API-Key, Accept");
    response.set_header("Access-Control-Max-Age", "600");
}

}  // namespace wexly
