// One refill of the page: chooses the entry that is due and writes it.
#ifndef TRAVOLEN_GENERATE_PAGE_FILL_H
#define TRAVOLEN_GENERATE_PAGE_FILL_H

#include <cstdint>

#include "travolen.h"

namespace travolen {

// Writes one entry (or national pair) from the page start. Returns the page
// lines it holds, 0 when no item is left, or a negative result on failure.
int16_t fill_page(reccr_ctl *ctl, char *page);

}  // namespace travolen

#endif
