#include "format/occurs_filler.h"

#include "format/line.h"
#include "format/text.h"

namespace travolen {

uint16_t emit_occurs_filler(char *page, line_builder &b) {
    char *pos = place_level(page, b.level);
    ++b.level;
    copy_n(pos, "FILLER", 6);
    copy_n(b.line + 59, "OCCURS", 6);
    pos = put_number(b.line + 66, b.occurs);
    *pos++ = '.';
    if (b.long_lines) *pos = '\0';
    b.occurs = 0;
    b.occurs_state = 2;
    return b.produced;
}

}  // namespace travolen
