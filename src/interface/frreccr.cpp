// The exported entry point: one request per call on the caller's control block.
#include "travolen.h"

#include "generate/line_delivery.h"
#include "interface/open_close.h"

extern "C" TRAVOLEN_API int16_t TRAVOLEN_CALL frreccr(reccr_ctl *ctl) {
    // A call reports only what happened during it.
    ctl->detail = 0;
    ctl->status = 0;
    switch (ctl->function) {
        case RECCR_OPEN:
            if (travolen::open_work(ctl) < 0) return -1;
            return travolen::read_form(ctl);
        case RECCR_NEXT_LINE:
            return travolen::deliver_line(ctl);
        case RECCR_CLOSE: {
            // The access module and the work block go whatever the form's release said.
            int16_t result = travolen::release_form(ctl);
            if (travolen::release_work(ctl) < 0) return -1;
            return result;
        }
        default:
            ctl->detail = RECCR_BAD_FUNCTION;
            return -1;
    }
}
