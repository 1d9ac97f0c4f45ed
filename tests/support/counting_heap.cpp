/*
 * Implements the platform's heap_alloc and heap_free over calloc and free, counting in plain ints
 * that the query functions read, so calls from several threads must not overlap.
 */
#include "support/counting_heap.h"

#include <cstdlib>

#include "platform/platform.h"

namespace {

int allocation_count = 0;
int release_count = 0;
int live_count = 0;
int failing_allocation = 0;  // allocation number that fails; 0 none

}  // namespace

namespace counting_heap {

void reset() {
    allocation_count = 0;
    release_count = 0;
    live_count = 0;
    failing_allocation = 0;
}

int allocations() { return allocation_count; }
int releases() { return release_count; }
int live() { return live_count; }

// Kept as an absolute number: after 5 allocations, an nth of 2 makes the 7th fail, and those after
// it go through again.
void fail_allocation(int nth) { failing_allocation = nth > 0 ? allocation_count + nth : 0; }

}  // namespace counting_heap

namespace travolen::platform {

void *heap_alloc(std::size_t size) {
    ++allocation_count;
    if (allocation_count == failing_allocation) return nullptr;
    void *block = std::calloc(1, size);
    if (block != nullptr) ++live_count;
    return block;
}

void heap_free(void *block) {
    if (block == nullptr) return;
    ++release_count;
    --live_count;
    std::free(block);
}

}  // namespace travolen::platform
