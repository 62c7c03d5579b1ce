// Host header matching: the port is ignored, the name must be one of the configured ones.
#include "http/host_policy.hpp"

#include "http/http_message.hpp"

#include <algorithm>
#include <cctype>

namespace wexly {

namespace {

// "[::1]:8787" -> "[::1]", "localhost:8787" -> "localhost"; IPv6 names keep their brackets.
std::string_view name_part(std::string_view host) {
    if (host.starts_with('[')) {
        auto close = host.find(']');
        if (close == std::string_view::npos) return {};
        auto rest = host.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return {};
        return host.substr(0, close + 1);
    }
    return host.substr(0, host.find(':'));
}

std::string as_host_name(const std::string& address) {
    bool v6 = address.find(':') != std::string::npos && !address.starts_with('[');
    return ascii_lower(v6 ? "[" + address + "]" : address);
}

}  // namespace

HostPolicy::HostPolicy(const std::string& listen_host, const std::vector<std::string>& extra_names)
    : names_{"127.0.0.1", "localhost", "[::1]"} {
    names_.push_back(as_host_name(listen_host));
    for (const auto& name : extra_names) names_.push_back(as_host_name(name));
}

bool HostPolicy::allows(std::string_view host_header) const {
    auto name = ascii_lower(name_part(host_header));
    return !name.empty() && std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace wexly
