// glibc keeps what threads free in their arenas; only malloc_trim hands the free pages in the
// middle of them back. Elsewhere there is nothing to do.
#include "http/memory_return.hpp"

#include <boost/asio/post.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wexly {

namespace {

void give_back_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

MemoryReturn::MemoryReturn(boost::asio::io_context& loop, boost::asio::thread_pool& workers,
                           std::chrono::milliseconds every)
    : timer_(loop), workers_(workers), every_(every) {}

void MemoryReturn::start() { schedule(); }

void MemoryReturn::stop() { timer_.cancel(); }

void MemoryReturn::schedule() {
    timer_.expires_after(every_);
    timer_.async_wait([this](boost::system::error_code error) {
        if (error) return;
        boost::asio::post(workers_, give_back_free_heap);
        schedule();
    });
}

}  // namespace wexly
