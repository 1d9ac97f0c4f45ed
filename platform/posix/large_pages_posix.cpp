#include <sys/mman.h>

#include <cstdint>

#include "platform/platform.h"

namespace travolen::platform {

void advise_large_pages(void *block, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Only the stretches whole in the block: advice on a page beyond it
    // would reach memory that is not the caller's.
    constexpr std::uintptr_t large_page = std::uintptr_t{2} << 20;
    auto begin = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t first = (begin + large_page - 1) & ~(large_page - 1);
    std::uintptr_t end = (begin + size) & ~(large_page - 1);
    // Advice that is not taken (the system has large pages turned off)
    // changes nothing, so what madvise says is of no interest.
    if (first < end) madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace travolen::platform
