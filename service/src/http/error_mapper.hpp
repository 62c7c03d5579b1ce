// The one place that turns failures into {"detail": ...} answers with the right status.
#pragma once

#include "http/http_message.hpp"

#include <exception>
#include <string>

namespace wexly {

void write_error(HttpResponse& response, int status, const std::string& detail);

// Maps whatever a handler threw: domain errors keep their status and text, anything else is
// logged and answered 500 without internals.
void write_exception(HttpResponse& response, std::exception_ptr error);

// The standard detail for a status the transport itself refuses with (431, 413...).
const char* standard_detail(int status);

}  // namespace wexly
