// glibc keeps what threads free in their arenas; only malloc_trim hands the free pages in the
// middle of them back. Elsewhere there is nothing to do.
#include "http/memory_return.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wexly {

namespace {

// A freed block of a few megabytes (a large workspace's listing) raises glibc's own threshold for
// giving blocks mappings of their own, so the next ones come from the heap and, once freed, leave
// holes between long-lived small objects that no trim can hand back. A fixed threshold keeps every
// block of this size or more in a mapping that goes back to the system the moment it is freed.
// Smaller blocks, such as a thousand tasks' listing, stay in the heap, where rebuilding them after
// every write costs no fresh pages.
constexpr int kOwnMappingFrom = 1024 * 1024;

void keep_large_blocks_out_of_the_heap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

void give_back_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

MemoryReturn::MemoryReturn(boost::asio::io_context& loop, FairWorkQueue& workers,
                           std::chrono::milliseconds every, std::function<void()> release_caches)
    : timer_(loop), workers_(workers), every_(every), release_caches_(std::move(release_caches)) {}

void MemoryReturn::start() {
    keep_large_blocks_out_of_the_heap();
    schedule();
}

void MemoryReturn::stop() { timer_.cancel(); }

void MemoryReturn::schedule() {
    timer_.expires_after(every_);
    timer_.async_wait([this](boost::system::error_code error) {
        if (error) return;
        // No request names the empty client.
        workers_.post("", [this] {
            if (release_caches_) release_caches_();
            give_back_free_heap();
        });
        schedule();
    });
}

}  // namespace wexly
