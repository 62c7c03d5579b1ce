// Where a navigation of the window may go, and which addresses count as the app's own origin.
#include <gtest/gtest.h>

#include "core/url_policy.hpp"

namespace wexly {
namespace {

// Pairs addresses with the verdict the window must reach, and runs each pair through both
// decide_navigation and is_app_address. The two functions have to agree, so a single table serves
// both.
struct NavigationCase {
    const char* url;
    NavigationVerdict verdict;
};

class NavigationTest : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTest, IsDecidedByTheAddress) {
    EXPECT_EQ(decide_navigation(GetParam().url), GetParam().verdict) << GetParam().url;
    // Only an address the window may stay on counts as the app's own; open_outside and refuse both
    // mean a foreign one.
    EXPECT_EQ(is_app_address(GetParam().url), GetParam().verdict == NavigationVerdict::stay)
        << GetParam().url;
}

using enum NavigationVerdict;

// Scheme and host match in any case, but a port, a user name or a longer host makes the address
// foreign. The http and https cases open outside, even the one on loopback, and a blob address is
// refused although it contains the app's origin.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NavigationTest,
    testing::Values(
        NavigationCase{"wexly://localhost/", stay}, NavigationCase{"wexly://localhost", stay},
        NavigationCase{"wexly://localhost/tasks?task=7#x", stay},
        NavigationCase{"WEXLY://LOCALHOST/home", stay}, NavigationCase{"wexly://evil.example/", refuse},
        NavigationCase{"wexly://localhost.evil/", refuse}, NavigationCase{"wexly://localhost:8080/", refuse},
        NavigationCase{"wexly://me@localhost/", refuse}, NavigationCase{"wexly:localhost/", refuse},
        NavigationCase{"wexly:///", refuse}, NavigationCase{"https://evil.example/login", open_outside},
        NavigationCase{"http://127.0.0.1:8787/", open_outside}, NavigationCase{"about:blank", refuse},
        NavigationCase{"data:text/html,<p>hi</p>", refuse}, NavigationCase{"file:///etc/passwd", refuse},
        NavigationCase{"blob:wexly://localhost/1", refuse}, NavigationCase{"javascript:alert(1)", refuse},
        NavigationCase{"mailto:me@example.com", refuse}, NavigationCase{"", refuse}));

}  // namespace
}  // namespace wexly
