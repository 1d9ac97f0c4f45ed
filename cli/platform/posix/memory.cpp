// The C library's allocator told to keep what the command frees.
#include <cstdlib>

#include "platform/command_platform.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace travolen::cli {

void keep_freed_memory() {
#ifdef __GLIBC__
    // One conversion frees a large block and then allocates as much again: a
    // form's text goes once the form is read, and its record and its check
    // come after. By default glibc maps a block that large on its own and
    // returns it to the system when it is freed, so that what comes after
    // touches fresh pages, a page fault for each: the same memory paid for
    // twice. A block of up to 32 MiB (the most glibc takes on 64-bit
    // systems; a 32-bit one refuses it and keeps its defaults) comes from the
    // heap instead, where the record and the check reuse it.
    //
    // The free top of a heap is then given back once it passes 2 MiB rather
    // than 128 KiB: glibc no longer raises that bound itself once the first
    // one is fixed, and a thread converting one form after another would
    // give back nearly all that each form takes and fault it in again for
    // the next.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1) mallopt(M_TRIM_THRESHOLD, 2 << 20);
#endif
}

}  // namespace travolen::cli
