// The private origin wexly://localhost: answers from the embedded files, each with the content policy.
#include "platform/gtk/app_scheme.hpp"

#include <libsoup/soup.h>

#include "core/identity.hpp"
#include "core/url_policy.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace wexly::gtk {

namespace {

// Answers the engine's requests for the private scheme. A request is first checked against the
// app's origin, then its path goes to the session's serve callback, and the outcome ends in either
// finish_with_file or finish_with_error, so each request is finished once. The session reaches the
// handler as a bare pointer with no destroy function, so it must outlive the requests of the
// context it is registered on.
void finish_with_file(WebKitURISchemeRequest* request, const ServedFile& file,
                      const std::string& content_policy) {
    // g_bytes_new copies the body, so the stream can still be read after the handler's local
    // answer is gone.
    GBytesPtr bytes(g_bytes_new(file.body.data(), file.body.size()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(file.body.size())));
    // The response takes the headers over.
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", content_policy.c_str());
    soup_message_headers_append(headers, "Content-Type", file.content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_content_type(response.get(), file.content_type.c_str());
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* session = static_cast<Session*>(data);
    // The engine sends every host of the scheme here; only the app's own origin exists.
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // A null address is refused like a foreign host, before the path is looked at.
    if (!uri || !is_app_address(uri)) {
        return finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED,
                                 "only " + std::string(kAppOrigin) + " is served");
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::variant<ServedFile, AssetNotFound> answer;
    try {
        // A null or empty path is asked for as "/", so serve gets a path in either case.
        answer = session->callbacks->serve(path && *path ? path : "/");
    } catch (const std::exception& error) {
        // The engine calls this handler from C, so an exception must not leave it; its text
        // becomes a not-found answer instead.
        answer = AssetNotFound{error.what()};
    }
    if (const auto* file = std::get_if<ServedFile>(&answer)) {
        return finish_with_file(request, *file, session->context->content_policy);
    }
    // The variant has just two alternatives, so what is not a file here is the not-found message.
    finish_with_error(request, G_IO_ERROR_NOT_FOUND, std::get<AssetNotFound>(answer).message);
}

}  // namespace

// Has to run before a view on this context loads its first address of the scheme, or the engine
// has no handler for it.
void register_app_scheme(WebKitWebContext* web_context, Session& session) {
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), on_scheme_request, &session, nullptr);
    auto* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace wexly::gtk
