// Runs one function on a new thread with a stack of a given size and waits for it.
#pragma once

#include <cstddef>
#include <functional>

namespace wexly {

// Building the start-up context runs recursive code (JSON parsing of the configuration and the
// permission rules, regular expressions). The main thread's stack is whatever the system gives it,
// as little as 1 MiB on some systems, so that work runs on a thread whose stack size we choose.
inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Returns false when the thread cannot be created; exceptions of `work` reach the caller.
bool run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work);

}  // namespace wexly
