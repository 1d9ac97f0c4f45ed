// Windows gives large pages only to a process holding the right to lock
// pages in memory, and only for blocks allocated as such: nothing to advise.
#include "platform/platform.h"

namespace travolen::platform {

void advise_large_pages(void *, std::size_t) {}

}  // namespace travolen::platform
