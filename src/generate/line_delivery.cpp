#include "generate/line_delivery.h"

#include "interface/failure.h"
#include "interface/work_block.h"

namespace travolen {

// Placeholder until the generator lands: reports the end of data at once.
int16_t deliver_line(reccr_ctl *ctl) {
    if (work_of(ctl) == nullptr) return fail(ctl, RECCR_NO_FORM);
    ctl->detail = RECCR_END_OF_DATA;
    return 0;
}

}  // namespace travolen
