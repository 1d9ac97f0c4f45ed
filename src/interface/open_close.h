// Opening and closing a form through the form-definition services.
//
// Each step takes the control block and returns 0, or -1 with status and
// detail set where the failure was met.
#ifndef TRAVOLEN_OPEN_CLOSE_H
#define TRAVOLEN_OPEN_CLOSE_H

#include <cstdint>

#include "state/work_block.h"
#include "travolen.h"

namespace travolen {

// First step of open: creates (or reuses) the work block, fills the access
// block and has the services load their access module.
int16_t open_work(reccr_ctl *ctl);
// Second step of open: has the form read, then prepares it.
int16_t read_form(reccr_ctl *ctl);
// First step of close: hands the form back to the services.
int16_t release_form(reccr_ctl *ctl);
// Last step of close and clean-up of a failed open: releases the access
// module and frees the work block; work becomes 0.
int16_t release_work(reccr_ctl *ctl);

}  // namespace travolen

#endif
