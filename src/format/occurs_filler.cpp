/*
 * Writes a repeating group's entry, under which the entries that follow then nest.
 */
#include "format/occurs_filler.h"

#include "format/item_entry.h"
#include "format/line.h"
#include "format/text.h"

namespace travolen {

uint16_t emit_occurs_filler(line_builder &b) {
    char *pos = place_level(b, b.level, occurs_offset);
    ++b.level;
    pos = put_occurs(b, copy_n(pos, "FILLER", 6));
    *pos++ = '.';
    if (b.long_lines) end_long_line(b, pos);
    // Otherwise the item's own entry would write OCCURS again.
    b.occurs = 0;
    b.occurs_state = occurs_wrapper::open;
    return b.lines_used;
}

}  // namespace travolen
