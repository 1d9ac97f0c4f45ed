// Maps the form's levels (raw levels 1 to 48) to consecutive level numbers.
#ifndef TRAVOLEN_GENERATE_LEVEL_MAP_H
#define TRAVOLEN_GENERATE_LEVEL_MAP_H

#include <cstdint>

#include "state/work_block.h"

namespace travolen {

// 0 when mapped; -1 when the raw level cannot be mapped (0, above 48, or a
// shallower level that the current path never went through). Sets no detail.
int16_t map_level(line_builder &b, uint8_t raw_level);

}  // namespace travolen

#endif
