// The record's level-01 entry, written by the first refill after open.
#ifndef TRAVOLEN_GENERATE_HEADER_ENTRY_H
#define TRAVOLEN_GENERATE_HEADER_ENTRY_H

#include <cstdint>

#include "travolen.h"

namespace travolen {

// Writes "01 name." from the start of the builder's line and reads the first
// item. Returns the page lines in use, or a negative result: -24 when the
// form has no item.
int16_t emit_header_entry(reccr_ctl *ctl);

}  // namespace travolen

#endif
