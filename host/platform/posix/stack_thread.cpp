// POSIX threads allow choosing the stack size, which std::thread does not.
#include "platform/stack_thread.hpp"

#include <pthread.h>

#include <exception>

namespace wexly {

namespace {

// Carries the work to a pthread and its exception back; the struct lives on the caller's stack,
// which the join keeps in place.
struct ThreadWork {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void* run_work(void* data) {
    auto* thread_work = static_cast<ThreadWork*>(data);
    try {
        (*thread_work->work)();
    } catch (...) {
        // An exception must not leave a pthread's start function, so it is kept for the caller to
        // rethrow.
        thread_work->failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

bool run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    ThreadWork thread_work{&work, nullptr};
    pthread_t thread;
    // A refused stack size skips pthread_create, so no thread runs with another size.
    const bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                         pthread_create(&thread, &attributes, run_work, &thread_work) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    // Only after the join may `failure` be read.
    pthread_join(thread, nullptr);
    if (thread_work.failure) std::rethrow_exception(thread_work.failure);
    return true;
}

}  // namespace wexly
