// Error mapping shared by every route and by the HTTP library's own refusals.
#include "http/error_mapper.hpp"

#include "errors.hpp"
#include "expected_revision.hpp"
#include "http/request_log.hpp"

#include <nlohmann/json.hpp>

namespace wexly {

// The returned texts are literals, so callers need not free or copy them. A status without its own
// case falls into two groups: 503 gives "Internal server error", 418 gives "Request failed".
const char* standard_detail(int status) {
    switch (status) {
        case 400:
            return "Bad request";
        case 401:
            return "Not authenticated";
        case 403:
            return "Forbidden";
        case 404:
            return "Not found";
        case 405:
            return "Method not allowed";
        case 413:
            return "Request body too large (limit 2 MiB)";
        case 414:
            return "Request URI too long";
        case 415:
            return "Request body must be JSON (Content-Type: application/json)";
        case 421:
            return "Unknown host name";
        case 431:
            return "Request header fields too large";
        case 429:
            return "Too many requests";
        default:
            return status >= 500 ? "Internal server error" : "Request failed";
    }
}

namespace {

void write_refusal(HttpResponse& response, int status, const nlohmann::json& body) {
    response.status = status;
    // The replace handler swaps invalid UTF-8 for a replacement character. By default dump would
    // throw on it, here in the middle of reporting another error.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

}  // namespace

void write_error(HttpResponse& response, int status, const std::string& detail) {
    write_refusal(response, status, {{"detail", detail}});
}

// Rethrows the stored exception to sort it by type, so `error` must not be null. StaleRecord has
// to be caught before its base ApiError, or the answer would lose the "current" record.
void write_exception(HttpResponse& response, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const StaleRecord& stale) {
        write_refusal(response, stale.status(), {{"detail", stale.what()}, {"current", stale.current()}});
    } catch (const ApiError& api) {
        write_error(response, api.status(), api.what());
    } catch (const std::exception& unexpected) {
        // The exception's text goes only to the log; the client gets the fixed 500 wording.
        log_problem(std::string("request failed: ") + unexpected.what());
        write_error(response, 500, standard_detail(500));
    } catch (...) {
        log_problem("request failed with a non-standard exception");
        write_error(response, 500, standard_detail(500));
    }
}

}  // namespace wexly
