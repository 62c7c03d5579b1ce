// Which names the service answers to in the Host header: a page on any other name (a DNS
// rebinding attack among them) gets a refusal instead of the user's data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wexly {

class HostPolicy {
public:
    // Loopback names and the listen address always; `extra_names` from the config.
    HostPolicy(const std::string& listen_host, const std::vector<std::string>& extra_names);

    // `host_header` is "name", "name:port", "[v6]" or "[v6]:port"; names compare without case.
    bool allows(std::string_view host_header) const;

private:
    std::vector<std::string> names_;
};

}  // namespace wexly
