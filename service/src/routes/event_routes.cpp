// The change stream: every change of the signed-in user's records, as it commits, for as long as
// the reader stays. A reader that resumes (Last-Event-ID) first gets what it missed.
#include "routes/routes.hpp"

#include "http/event_stream.hpp"

namespace wexly {

void register_event_routes(Router& router, Services& services) {
    router.get("/api/events", [&services](RequestContext& ctx) {
        auto resume_after = services.changes.resume_point(ctx.request.header("Last-Event-ID"));
        ctx.response.set_header("Content-Type", "text/event-stream");
        ctx.response.set_header("Cache-Control", "no-cache");
        ctx.response.set_header("X-Accel-Buffering", "no");
        auto source = std::make_shared<EventStreamSource>();
        source->attach = [&hub = services.changes, user_id = ctx.user_id(),
                          resume_after](std::shared_ptr<EventChannel> channel) {
            hub.open(user_id, resume_after, channel);
        };
        ctx.response.stream = std::move(source);
    });
}

}  // namespace wexly
