// The middleware every request passes, in order: host name, origin, CORS preflight, API key,
// body type, route, bearer token, handler or browser-mode file; then error mapping and the log.
#pragma once

#include "http/api_revalidation.hpp"
#include "http/cors.hpp"
#include "http/fair_work_queue.hpp"
#include "http/host_policy.hpp"
#include "http/http_message.hpp"
#include "http/limits.hpp"
#include "http/listing_cache.hpp"
#include "http/router.hpp"
#include "http/static_site.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wexly {

// Resolves a bearer token to the user's id, or throws 401.
using Authenticator = std::function<std::string(const std::string& token)>;
// The number every write to the user's records raises; nothing when it is not known.
using RevisionReader = std::function<std::optional<std::int64_t>(const std::string& user_id)>;

struct ServerOptions {
    std::string api_key;
    std::vector<std::string> allowed_origins;
    std::string listen_host = "127.0.0.1";
    std::vector<std::string> allowed_hosts;  // names beyond loopback and the listen address
    // Handlers running at once, and threads at most: a handler waiting on a model server or a
    // reader holds a thread but no turn.
    std::size_t turns = default_turns();
    int workers = 32;
    ConnectionDeadlines deadlines;
    std::optional<StaticSite> site;
    // Without it, listings are tagged by their content like every other read.
    RevisionReader user_revision;
    // Frees what can be read again (the store's caches), before freed memory goes back to the system.
    std::function<void()> release_caches;
};

class RequestPipeline {
public:
    RequestPipeline(ServerOptions options, const Router& router, Authenticator authenticate);

    // Answers one complete request and logs it; never throws.
    HttpResponse answer(const HttpRequest& request) const;
    // How many body bytes the request may send, known from its head: an upload route's own limit for
    // a client with the API key, the common limit for everyone else.
    std::size_t body_limit(const HttpRequest& head) const;
    // A request the transport refused before it was complete (431, 413, 400), logged the same way.
    HttpResponse refusal(const HttpRequest& partial, int status) const;

    const ServerOptions& options() const { return options_; }

    // Drops what can be built again: listings nobody asked for lately, and the store's caches.
    void release_caches() const;

private:
    void dispatch(const HttpRequest& request, HttpResponse& response) const;
    void dispatch_api(const HttpRequest& request, HttpResponse& response) const;
    void answer_listing(const Router::Route& route, RequestContext& context, const std::string& key,
                        std::int64_t revision) const;

    ServerOptions options_;
    CorsPolicy cors_;
    HostPolicy hosts_;
    const Router& router_;
    Authenticator authenticate_;
    ListingTagKey listing_tag_key_;
    // Shared by the workers; it has its own lock.
    mutable ListingCache listings_;
};

}  // namespace wexly
