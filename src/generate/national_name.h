// Takes the name in the name store (record name or last item's name) into
// national_name and sets name_kind.
#ifndef TRAVOLEN_GENERATE_NATIONAL_NAME_H
#define TRAVOLEN_GENERATE_NATIONAL_NAME_H

#include "travolen.h"

namespace travolen {

void load_national_name(const reccr_ctl *ctl);

}  // namespace travolen

#endif
