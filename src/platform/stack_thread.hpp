// Runs one function on a new thread with a stack of a given size and waits for it.
#pragma once

#include <cstddef>
#include <functional>

namespace wexly {

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Returns false when the thread cannot be created; exceptions of `work` reach the caller.
bool run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work);

}  // namespace wexly
