// Route matching and the small reply helpers handlers share.
#include "http/router.hpp"

#include "errors.hpp"
#include "http/limits.hpp"

#include <algorithm>

namespace wexly {

std::optional<std::string> RequestContext::query(const char* name) const {
    if (!request.has_param(name)) return std::nullopt;
    std::string value = request.param(name);
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> RequestContext::query_count(const char* name) const {
    auto text = query(name);
    if (!text) return std::nullopt;
    // The nine-digit cap keeps std::stoll from overflowing: "999999999" passes, while "1000000000"
    // is refused although it is a number. A sign, space or decimal point is refused too, so "-1"
    // gives 422 and "007" gives 7.
    if (text->size() > 9 || text->find_first_not_of("0123456789") != std::string::npos)
        throw invalid(std::string("Query parameter '") + name + "' must be a non-negative integer");
    return std::stoll(*text);
}

void RequestContext::reply_json(int status, const nlohmann::json& value) {
    response.status = status;
    // With the default handler dump() throws on invalid UTF-8; here the bad bytes become U+FFFD
    // and the reply still goes out.
    response.set_content(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

ExpectedRevision RequestContext::expected_revision() const {
    if (!request.headers.has("If-Match")) return {};
    return ExpectedRevision::from_if_match(request.header("If-Match"));
}

void RequestContext::reply_record(int status, const nlohmann::json& record) {
    reply_json(status, record);
    // Revision 7 is sent as "7", quotes included, as ETag syntax requires. A record without an
    // integer revision goes out untagged.
    if (auto revision = record.find("revision"); revision != record.end() && revision->is_number_integer())
        response.set_header("ETag", "\"" + std::to_string(revision->get<std::int64_t>()) + "\"");
}

void RequestContext::reply_json_text(int status, std::string body) {
    response.status = status;
    response.set_content(std::move(body), "application/json");
}

void RequestContext::reply_no_content() {
    response.status = 204;
    response.clear_body();
}

Router::Route& Router::add(const char* method, const std::string& pattern, Handler handler, Access access,
                           bool listing) {
    // "/api/items/([^/]+)" gives "/api/items/"; a pattern without special characters is its own
    // prefix.
    std::string prefix = pattern.substr(0, pattern.find_first_of("([.*+?\\^$|{"));
    // The reference holds only until the next add(), which may move the vector's elements.
    return routes_.emplace_back(Route{method, std::move(prefix),
                                      std::regex(pattern, std::regex::ECMAScript | std::regex::optimize),
                                      std::move(handler), access, listing});
}

void Router::get(const std::string& p, Handler h, Access a) { add("GET", p, std::move(h), a); }
void Router::post(const std::string& p, Handler h, Access a) { add("POST", p, std::move(h), a); }
void Router::put(const std::string& p, Handler h, Access a) { add("PUT", p, std::move(h), a); }
void Router::patch(const std::string& p, Handler h, Access a) { add("PATCH", p, std::move(h), a); }
void Router::del(const std::string& p, Handler h, Access a) { add("DELETE", p, std::move(h), a); }
void Router::listing(const std::string& p, Handler h) {
    add("GET", p, std::move(h), Access::signed_in, true);
}

// A limit of 0 leaves the route an ordinary one to the pipeline: common body limit, JSON type
// required.
void Router::upload(const std::string& p, Handler h, std::size_t max_body_bytes) {
    add("POST", p, std::move(h), Access::signed_in).max_body_bytes =
        std::min(max_body_bytes, kMaxUploadBodyBytes);
}

// Routes are tried in the order they were added, and the first that fits both path and method
// wins. A path match under another method is only noted, since a later route may still fit; with
// no route found, that note makes the answer 405 instead of 404.
Router::Lookup Router::find(const std::string& method, const std::string& path) const {
    Lookup lookup;
    std::smatch match;
    for (const auto& route : routes_) {
        if (path.compare(0, route.literal_prefix.size(), route.literal_prefix) != 0 ||
            !std::regex_match(path, match, route.pattern))
            continue;
        if (route.method != method) {
            lookup.path_known = true;
            continue;
        }
        // Points into routes_, so no route may be added while a Lookup is in use.
        lookup.route = &route;
        // Group 0 is the whole path, so param(0) is group 1. A group that took no part adds an
        // empty string, which keeps later indexes in place.
        for (std::size_t i = 1; i < match.size(); ++i) lookup.params.push_back(match[i].str());
        return lookup;
    }
    return lookup;
}

}  // namespace wexly
