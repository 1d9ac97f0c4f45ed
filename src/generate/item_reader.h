// The item walk: reading the form's items through the services, the
// retrieval-mode-2 filter, classification and the plan of the entries that
// an item brings (attribute entries, OCCURS wrapper).
#ifndef TRAVOLEN_GENERATE_ITEM_READER_H
#define TRAVOLEN_GENERATE_ITEM_READER_H

#include <cstdint>

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

// Reads and classifies the next item and plans its entries. 1: an item is
// pending; 0: no item is left (status 0, detail -4); -1: failure.
int16_t fetch_item(reccr_ctl *ctl);

// Reads items until one is pending and classifies it. Results as fetch_item.
int16_t read_item(reccr_ctl *ctl, line_builder &b);

}  // namespace travolen

#endif
