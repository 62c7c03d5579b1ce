// The one place that turns failures into {"detail": ...} answers with the right status.
#pragma once

#include <httplib.h>

#include <exception>
#include <string>

namespace wexly {

void write_error(httplib::Response& response, int status, const std::string& detail);

// Maps whatever a handler threw: domain errors keep their status and text, anything else is
// logged and answered 500 without internals.
void write_exception(httplib::Response& response, std::exception_ptr error);

// Fills in a detail for refusals the HTTP library produced itself (bad request, body too large...).
// Returns false when the response already has a body.
bool fill_empty_error(httplib::Response& response);

}  // namespace wexly
