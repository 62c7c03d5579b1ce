// Every request goes through answer(), so refusals of every kind have one shape and one log line.
#include "http/request_pipeline.hpp"

#include "auth/tokens.hpp"
#include "errors.hpp"
#include "http/error_mapper.hpp"
#include "http/request_log.hpp"

#include <algorithm>
#include <cctype>

namespace wexly {

namespace {

bool is_api_path(const std::string& path) { return path == "/api" || path.rfind("/api/", 0) == 0; }

std::optional<std::string> bearer_token(const HttpRequest& request) {
    std::string header = request.header("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size() || ascii_lower(header.substr(0, scheme.size())) != scheme)
        return std::nullopt;
    return header.substr(scheme.size());
}

// "application/json", with or without parameters such as a charset.
bool is_json_type(const std::string& content_type) {
    std::string type = ascii_lower(content_type.substr(0, content_type.find(';')));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    return type == "application/json";
}

}  // namespace

RequestPipeline::RequestPipeline(ServerOptions options, const Router& router, Authenticator authenticate)
    : options_(std::move(options)),
      cors_(options_.allowed_origins),
      hosts_(options_.listen_host, options_.allowed_hosts),
      router_(router),
      authenticate_(std::move(authenticate)),
      listing_tag_key_(fresh_listing_tag_key()) {}

HttpResponse RequestPipeline::answer(const HttpRequest& request) const {
    HttpResponse response;
    cors_.apply(request, response);
    try {
        dispatch(request, response);
    } catch (...) {
        response.stream.reset();
        write_exception(response, std::current_exception());
    }
    if (request.method == "HEAD") {
        // The length a GET would be sent, without the body.
        if (!response.stream)
            response.set_header("Content-Length", std::to_string(response.content().size()));
        response.clear_body();
    }
    log_request(request, response.status);
    return response;
}

std::size_t RequestPipeline::body_limit(const HttpRequest& head) const {
    if (head.method != "POST" || !is_api_path(head.path)) return kMaxBodyBytes;
    // Nobody without the key may make the service hold a large body.
    if (!secrets_equal(head.header("X-API-Key"), options_.api_key)) return kMaxBodyBytes;
    auto lookup = router_.find(head.method, head.path);
    if (!lookup.route || lookup.route->max_body_bytes == 0) return kMaxBodyBytes;
    return lookup.route->max_body_bytes;
}

HttpResponse RequestPipeline::refusal(const HttpRequest& partial, int status) const {
    HttpResponse response;
    write_error(response, status, standard_detail(status));
    log_request(partial, status);
    return response;
}

void RequestPipeline::dispatch(const HttpRequest& request, HttpResponse& response) const {
    if (!request.headers.has("Host")) throw ApiError(400, "Missing Host header");
    if (!hosts_.allows(request.header("Host"))) throw ApiError(421, standard_detail(421));
    if (!cors_.permits(request)) throw ApiError(403, "Origin not allowed");
    if (request.method == "OPTIONS") {
        cors_.answer_preflight(request, response);
    } else if (is_api_path(request.path)) {
        dispatch_api(request, response);
    } else if ((request.method == "GET" || request.method == "HEAD") && options_.site &&
               options_.site->serve(request, response)) {
        // served by the site
    } else {
        throw not_found();
    }
}

void RequestPipeline::dispatch_api(const HttpRequest& request, HttpResponse& response) const {
    if (!secrets_equal(request.header("X-API-Key"), options_.api_key)) throw unauthorized("Invalid API key");
    auto lookup = router_.find(request.method, request.path);
    // A body the client did not declare as JSON is never read as JSON (a form post from another
    // page, say); an empty body needs no type. Upload routes read their files' types themselves.
    bool takes_files = lookup.route && lookup.route->max_body_bytes > 0;
    if (!request.body.empty() && !takes_files && !is_json_type(request.header("Content-Type")))
        throw ApiError(415, standard_detail(415));
    if (!lookup.route) {
        if (lookup.path_known) throw ApiError(405, "Method not allowed");
        throw not_found();
    }
    RequestContext context(request, response, std::move(lookup.params));
    if (lookup.route->access == Access::signed_in) {
        auto token = bearer_token(request);
        if (!token) throw unauthorized("Not authenticated");
        context.set_user_id(authenticate_(*token));
    }
    // Read before the listing is: a write in between leaves the tag behind the answer, never ahead of it.
    std::optional<std::int64_t> revision;
    if (lookup.route->listing && options_.user_revision) revision = options_.user_revision(context.user_id());
    if (!revision) {
        lookup.route->handler(context);
        apply_revalidation(request, response);
        return;
    }
    auto request_key = listing_request_key(request);
    auto tag = listing_tag(listing_tag_key_, request_key, context.user_id(), *revision);
    if (answer_if_unchanged(request, tag, response)) return;
    answer_listing(*lookup.route, context, request_key, *revision);
    apply_revalidation(request, response, tag);
}

// A listing depends on nothing but the user's records and the request, so the answer built at the
// same revision for the same user and request is the answer.
void RequestPipeline::answer_listing(const Router::Route& route, RequestContext& context,
                                     const std::string& key, std::int64_t revision) const {
    auto& response = context.response;
    auto share = [&response](const ListingCache::Answer& kept) {
        // The kept text itself, shared: a large listing is not copied for every answer.
        response.status = 200;
        response.share_content(std::shared_ptr<const std::string>(kept, &kept->body), kept->content_type);
    };
    if (auto kept = listings_.find(context.user_id(), key, revision)) return share(kept);
    route.handler(context);
    if (response.status != 200 || response.stream) return;
    // Moved into the kept copy, which this answer then shares, rather than copied.
    auto kept = std::make_shared<const KeptListing>(
        KeptListing{response.header("Content-Type"), std::move(response.body)});
    share(kept);
    listings_.keep(context.user_id(), key, revision, std::move(kept));
}

void RequestPipeline::release_caches() const {
    listings_.drop_idle();
    if (options_.release_caches) options_.release_caches();
}

}  // namespace wexly
