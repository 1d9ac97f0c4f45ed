// Picture clauses: X(n), N(n) and the numeric S9(n)V9(m).
#ifndef TRAVOLEN_FORMAT_PICTURE_H
#define TRAVOLEN_FORMAT_PICTURE_H

#include <cstdint>

#include "state/work_block.h"

namespace travolen {

// Writes "PIC" at the given offset (clause_column: from pos, the end of what
// the line holds, or on the next line) and the picture of the pending item
// four columns further on. Not used for groups.
char *put_picture(line_builder &b, char *pos, int pic_offset);

}  // namespace travolen

#endif
