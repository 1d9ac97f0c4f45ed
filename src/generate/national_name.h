// Takes the name in the name store (record name or last item's name) into
// national_name and sets name_kind.
#ifndef TRAVOLEN_GENERATE_NATIONAL_NAME_H
#define TRAVOLEN_GENERATE_NATIONAL_NAME_H

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

void load_national_name(const reccr_ctl *ctl);

// Takes a name that was converted whole straight into national_name (length
// bytes; with the counted layout, its length and flag bytes already in the
// store): sets its terminator, length and kind. False, and nothing set, when
// it is longer than its layout holds: it is then cut from the store like
// any other name.
bool take_whole_name(reccr_work *work, int length);

// take_whole_name for the counted layout, whose length byte (just written)
// is the name's own length: such a name always fits, and its kind is the
// one its flag byte gives.
void take_whole_counted_name(line_builder &b, int length, uint8_t flag);

}  // namespace travolen

#endif
