// Answers to reads of the API carry a tag of their content: a client that already holds the same
// answer gets 304 without the body, and nothing but the asking client keeps a copy.
#pragma once

#include "http/http_message.hpp"

namespace wexly {

void apply_revalidation(const HttpRequest& request, HttpResponse& response);

}  // namespace wexly
