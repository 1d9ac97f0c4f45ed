/*
 * Hands out zero-filled blocks from calloc; free takes them back, null included.
 */
#include <cstdlib>

#include "platform/platform.h"

namespace travolen::platform {

void *heap_alloc(std::size_t size) { return std::calloc(1, size); }
void heap_free(void *block) { std::free(block); }

}  // namespace travolen::platform
