// The one failure path: the operation that meets a failure sets status and
// detail in the control block and returns -1; its callers pass the negative
// result up unchanged.
#ifndef TRAVOLEN_FAILURE_H
#define TRAVOLEN_FAILURE_H

#include <cstdint>

#include "services/services.h"
#include "travolen.h"

namespace travolen {

inline int16_t fail(reccr_ctl *ctl, int16_t detail) {
    ctl->status = -1;
    ctl->detail = detail;
    return -1;
}

// Result -8 of any form service means the access module failed.
inline int16_t fail_service(reccr_ctl *ctl, int32_t result, int16_t other_detail) {
    return fail(ctl, result == services_result::no_access_module ? static_cast<int16_t>(RECCR_ACCESS_FAILED) : other_detail);
}

}  // namespace travolen

#endif
