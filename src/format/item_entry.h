// The data description entry of a form item: level number, data-name or
// FILLER, picture and OCCURS clauses, period; a national item optionally as a
// group with a FILLER child.
#ifndef TRAVOLEN_FORMAT_ITEM_ENTRY_H
#define TRAVOLEN_FORMAT_ITEM_ENTRY_H

#include <cstdint>

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

// Writes the pending item's entry (or national pair) from the start of the
// builder's line, closes an open OCCURS wrapper, and returns the page lines
// in use.
uint16_t emit_item_entry(reccr_ctl *ctl);

// Offset of the OCCURS clause on its line (column 60).
constexpr int occurs_offset = 59;

// Writes "OCCURS" and the builder's count at their columns (60 and 67),
// blanking from pos, and returns the position after the count. Text that
// already reaches column 60 sends the clause to the next line.
char *put_occurs(line_builder &b, char *pos);

}  // namespace travolen

#endif
