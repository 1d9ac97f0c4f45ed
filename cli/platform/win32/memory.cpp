// Nothing to tell the allocator on Windows: its heap keeps the blocks freed
// for reuse.
#include "platform/command_platform.h"

namespace travolen::cli {

void keep_freed_memory() {}

}  // namespace travolen::cli
