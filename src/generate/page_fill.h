// One refill of the page: chooses the entry that is due and writes it.
#ifndef TRAVOLEN_GENERATE_PAGE_FILL_H
#define TRAVOLEN_GENERATE_PAGE_FILL_H

#include <cstdint>

#include "travolen.h"

namespace travolen {

// Writes one entry (or national pair): its first line straight into the
// caller's line_out (the record entry's into the page's first slot), every
// further line into the next slot of the page. Returns the lines it holds,
// 0 when no item is left, or a negative result on failure; line_out is
// written only when the entry is.
int16_t fill_page(reccr_ctl *ctl);

}  // namespace travolen

#endif
