// Route table for the API: method + path pattern -> handler, with whether a signed-in user is needed.
#pragma once

#include "expected_revision.hpp"
#include "http/json_body.hpp"

#include <nlohmann/json.hpp>
#include "http/http_message.hpp"

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace wexly {

class RequestContext {
public:
    RequestContext(const HttpRequest& request, HttpResponse& response, std::vector<std::string> params)
        : request(request), response(response), params_(std::move(params)) {}

    const HttpRequest& request;
    HttpResponse& response;

    // The peer's IP address as text ("127.0.0.1", "::1").
    const std::string& client_address() const { return request.client_address; }

    // The signed-in user's id; set by the router before any handler that needs a user runs.
    const std::string& user_id() const { return user_id_; }
    void set_user_id(std::string id) { user_id_ = std::move(id); }

    // The n-th capture group of the route's pattern (0-based).
    const std::string& param(std::size_t index) const { return params_.at(index); }
    // A query parameter; empty values count as absent.
    std::optional<std::string> query(const char* name) const;
    // The query parameter as a non-negative integer, or 422 naming it.
    std::optional<std::int64_t> query_count(const char* name) const;

    JsonBody body() const { return JsonBody::parse(request.body); }
    // The request's If-Match as the revisions its write was made against (none: any).
    ExpectedRevision expected_revision() const;

    void reply_json(int status, const nlohmann::json& value);
    // One record, tagged with its revision so that the client can make its next write conditional.
    void reply_record(int status, const nlohmann::json& record);
    // For answers already written as JSON text.
    void reply_json_text(int status, std::string body);
    void reply_no_content();

private:
    std::vector<std::string> params_;
    std::string user_id_;
};

using Handler = std::function<void(RequestContext&)>;

enum class Access { anyone, signed_in };

class Router {
public:
    struct Route {
        std::string method;
        std::string literal_prefix;  // the pattern's text before its first group: a cheap pre-check
        std::regex pattern;
        Handler handler;
        Access access;
        bool listing = false;  // see listing()
        // Set by upload(): the body is a file of the handler's own type, up to this many bytes.
        std::size_t max_body_bytes = 0;
    };

    struct Lookup {
        const Route* route = nullptr;  // the match, if any
        bool path_known = false;       // some route has this path under another method
        std::vector<std::string> params;
    };

    // Patterns are full-path regular expressions; capture groups become params.
    void get(const std::string& pattern, Handler handler, Access access = Access::signed_in);
    void post(const std::string& pattern, Handler handler, Access access = Access::signed_in);
    void put(const std::string& pattern, Handler handler, Access access = Access::signed_in);
    void patch(const std::string& pattern, Handler handler, Access access = Access::signed_in);
    void del(const std::string& pattern, Handler handler, Access access = Access::signed_in);
    // A GET for a signed-in user whose answer depends on nothing but that user's records and the
    // request's path and query: not on the clock, the configuration or other users. Its tag comes
    // from the user's revision, so an unchanged listing is answered before it is read.
    void listing(const std::string& pattern, Handler handler);
    // A POST for a signed-in user whose body is a file, not JSON: it may be as large as `max_body_bytes`
    // (at most kMaxUploadBodyBytes), and the handler checks its type itself.
    void upload(const std::string& pattern, Handler handler, std::size_t max_body_bytes);

    Lookup find(const std::string& method, const std::string& path) const;

private:
    Route& add(const char* method, const std::string& pattern, Handler handler, Access access,
               bool listing = false);
    std::vector<Route> routes_;
};

// Path segment for identifiers: anything but a slash.
inline constexpr const char* kIdSegment = "([^/]+)";

}  // namespace wexly
