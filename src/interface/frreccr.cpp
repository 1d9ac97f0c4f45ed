// The exported entry point: one request per call on the caller's control block.
#include "travolen.h"

#include <new>

#include "generate/line_delivery.h"
#include "interface/open_close.h"
#include "state/failure.h"

namespace {

// Open and close, apart from the next-line requests: they come once per
// form, and kept out of line they leave the registers and the stack frame of
// every line's request to the line's own work.
[[gnu::noinline]] int16_t run_open_or_close(reccr_ctl *ctl) {
    switch (ctl->function) {
        case RECCR_OPEN:
            if (travolen::open_work(ctl) < 0) return -1;
            return travolen::read_form(ctl);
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

int16_t run_request(reccr_ctl *ctl) {
    if (ctl->function == RECCR_NEXT_LINE) return travolen::deliver_line(ctl);
    return run_open_or_close(ctl);
}

}  // namespace

extern "C" TRAVOLEN_API int16_t TRAVOLEN_CALL frreccr(reccr_ctl *ctl) {
    // A call reports only what happened during it.
    ctl->detail = 0;
    ctl->status = 0;
    // The library allocates only through its checked heap, so nothing should
    // throw; should anything still do, no C++ exception may reach a C caller.
    try {
        return run_request(ctl);
    } catch (const std::bad_alloc &) {
        return travolen::fail(ctl, RECCR_NO_MEMORY);
    } catch (...) {
        return travolen::fail(ctl, RECCR_SERVICE_FAILED);
    }
}
