// Shared by the connections and the request fuzzer, so that both see requests alike.
#include "http/request_head.hpp"

#include "http/limits.hpp"

#include <iterator>

namespace wexly {

namespace {

std::string text(boost::beast::string_view view) { return std::string(view.data(), view.size()); }

}  // namespace

std::optional<int> take_head(const boost::beast::http::request_header<>& head, HttpRequest& request) {
    if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > kMaxHeaderFields) return 431;
    request.method = text(head.method_string());
    parse_target(text(head.target()), request);
    for (const auto& field : head) request.headers.add(text(field.name_string()), text(field.value()));
    return std::nullopt;
}

}  // namespace wexly
