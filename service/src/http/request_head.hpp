// Turns a request head as the HTTP parser read it into the service's own request type.
#pragma once

#include "http/http_message.hpp"

#include <boost/beast/http/message.hpp>

#include <optional>

namespace wexly {

// Copies method, target and fields into `request`. Returns the status to refuse the request
// with when its head breaks a limit (431 for too many fields), else nothing.
std::optional<int> take_head(const boost::beast::http::request_header<>& head, HttpRequest& request);

}  // namespace wexly
