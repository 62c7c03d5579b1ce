// Any bytes as a request body, read through every field check: each may refuse with a 422, and
// nothing else may happen (no other exception, crash or undefined behaviour).
#include "json_body_checks.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wexly::fuzzing::check_every_field(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
