// The FILLER ... OCCURS group that wraps a repeating item with its
// attribute entries.
#ifndef TRAVOLEN_FORMAT_OCCURS_FILLER_H
#define TRAVOLEN_FORMAT_OCCURS_FILLER_H

#include <cstdint>

#include "state/work_block.h"

namespace travolen {

// Writes the wrapper at the item's level from the start of the builder's
// line, moves the OCCURS count from the item to it and opens the wrapper one
// level deeper. Returns the page lines in use.
uint16_t emit_occurs_filler(line_builder &b);

}  // namespace travolen

#endif
