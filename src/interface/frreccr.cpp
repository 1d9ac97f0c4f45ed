#include "travolen.h"

#include "generate/line_delivery.h"

extern "C" TRAVOLEN_API int16_t TRAVOLEN_CALL frreccr(reccr_ctl *ctl) {
    ctl->detail = 0;
    ctl->status = 0;
    if (ctl->function == RECCR_NEXT_LINE) return travolen::deliver_line(ctl);
    ctl->detail = RECCR_BAD_FUNCTION;
    return -1;
}
