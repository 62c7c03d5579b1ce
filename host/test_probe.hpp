// The window test's and the start-up benchmark's hook into the page; compiled into the test build only.
#pragma once

#include <optional>
#include <string>

namespace wexly {

// The test build reads WEXLY_HOST_TEST_PROBE, a file holding a function body that the host evaluates once in
// the page after its first load, printing the result as one "wexly-probe:" line. The program users run has
// none.
std::optional<std::string> test_probe_script();

}  // namespace wexly
