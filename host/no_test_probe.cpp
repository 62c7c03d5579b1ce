// The program users run: no page probe, whatever the environment says.
#include "test_probe.hpp"

namespace wexly {

std::optional<std::string> test_probe_script() { return std::nullopt; }

}  // namespace wexly
