#include <windows.h>

#include "platform/platform.h"

namespace travolen::platform {

// The process heap; the block comes back zero-filled, as open relies on.
void *heap_alloc(std::size_t size) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size); }

void heap_free(void *block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace travolen::platform
