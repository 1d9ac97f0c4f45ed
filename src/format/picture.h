// Picture clauses: X(n), N(n) and the numeric S9(n)V9(m).
#ifndef TRAVOLEN_FORMAT_PICTURE_H
#define TRAVOLEN_FORMAT_PICTURE_H

#include <cstdint>

#include "state/work_block.h"

namespace travolen {

// Writes "PIC" at the given offset of the current line and the picture of the
// pending item four columns further on. Not used for groups.
char *put_picture(line_builder &b, int pic_offset);

// S when signed, 9(integer digits) when there are any, V9(scale) when the
// scale is not 0.
char *put_numeric_picture(char *pos, bool is_signed, uint16_t digits, uint8_t scale);

// The symbol letter, then the count in parentheses.
char *put_repeated_symbol(char *pos, uint16_t count, char symbol);

}  // namespace travolen

#endif
