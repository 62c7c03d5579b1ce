// The start-up context is built on a thread with the requested stack, and its failure reaches the caller.
#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>

#include "platform/stack_thread.hpp"

namespace wexly {
namespace {

// Checks that work handed to run_on_thread_with_stack runs on another thread with at least the
// requested stack, that its exception comes back to the caller, and that false is returned when no
// such thread can be made.
TEST(StackThread, RunsOnAThreadWithTheRequestedStack) {
    std::size_t stack_size = 0;
    bool other_thread = false;
    const auto caller = pthread_self();
    ASSERT_TRUE(run_on_thread_with_stack(kContextStackSize, [&] {
        other_thread = !pthread_equal(pthread_self(), caller);
        pthread_attr_t attributes;
        // A failed ASSERT leaves only the lambda; stack_size then stays 0 and the check below
        // fails too.
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
    }));
    EXPECT_TRUE(other_thread);
    EXPECT_GE(stack_size, kContextStackSize);
    EXPECT_EQ(kContextStackSize, 8388608u);
}

TEST(StackThread, FailureOfTheWorkReachesTheCaller) {
    EXPECT_THROW(
        run_on_thread_with_stack(kContextStackSize, [] { throw std::runtime_error("broken config"); }),
        std::runtime_error);
}

TEST(StackThread, AnImpossibleStackIsReportedNotRun) {
    bool ran = false;
    // No address space holds 2^62 bytes, so creating the thread must fail.
    EXPECT_FALSE(run_on_thread_with_stack(std::size_t{1} << 62, [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wexly
