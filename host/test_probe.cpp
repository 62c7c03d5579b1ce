// The window test's and the start-up benchmark's hook into the page; compiled into the test build only.
#include "test_probe.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace wexly {

std::optional<std::string> test_probe_script() {
    const char* path = std::getenv("WEXLY_HOST_TEST_PROBE");
    if (!path || !*path) return std::nullopt;
    std::ifstream in(path);
    if (!in) {
        std::cerr << "wexly-desktop: cannot read the test probe " << path << "\n";
        std::exit(EXIT_FAILURE);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace wexly
