// Next-line requests: hand out the lines of the page, refilling it when used up.
#ifndef TRAVOLEN_LINE_DELIVERY_H
#define TRAVOLEN_LINE_DELIVERY_H

#include <cstdint>

#include "travolen.h"

namespace travolen {

int16_t deliver_line(reccr_ctl *ctl);

}  // namespace travolen

#endif
