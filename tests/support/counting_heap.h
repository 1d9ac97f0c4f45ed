// The process heap of the unit tests: counts every allocation and release
// and can make the nth allocation fail, so that tests see what the library
// allocates and how it copes when memory runs out.
#ifndef TRAVOLEN_COUNTING_HEAP_H
#define TRAVOLEN_COUNTING_HEAP_H

namespace counting_heap {

// Sets the counts to 0 and cancels a planned failure.
void reset();
// Allocations (successful or failed) and releases since reset.
int allocations();
int releases();
// Blocks allocated and not yet released since reset.
int live();
// The nth allocation from now on (1 = the next one) returns null; 0 cancels.
void fail_allocation(int nth);

}  // namespace counting_heap

#endif
