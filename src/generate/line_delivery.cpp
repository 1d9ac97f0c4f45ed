#include "generate/line_delivery.h"

#include <cstring>

#include "format/text.h"
#include "generate/page_fill.h"
#include "state/failure.h"
#include "state/work_block.h"

namespace travolen {

namespace {

// Failures after which the record cannot be completed: the form has no item,
// a level that cannot be mapped, or a name that could not be converted (the
// item it belongs to has been read and is gone). A failure of the services
// may pass, so a later request tries again.
bool ends_record(int16_t detail) {
    return detail == RECCR_NO_ITEMS || detail == RECCR_BAD_LEVEL || detail == RECCR_NO_MEMORY;
}

// Writes the next entry into the page once its lines are all handed out.
// Returns 1 with the page refilled, 0 at the end of the form, or a negative
// result.
int16_t refill(reccr_ctl *ctl, reccr_work *work) {
    int16_t filled = fill_page(ctl);
    if (filled < 0) {
        if (ends_record(ctl->detail)) work->final_detail = ctl->detail;
        return filled;
    }
    if (filled == 0) {
        work->at_end = 1;
        return 0;
    }
    work->page_fill = filled;
    work->page_pos = 0;
    return 1;
}

}  // namespace

int16_t deliver_line(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    // A record that cannot be completed stays so: every later request gets
    // the same failure, and the form is not read again.
    if (work->final_detail != 0) return fail(ctl, work->final_detail);
    if (work->at_end == 1) {
        ctl->status = 0;
        ctl->detail = RECCR_END_OF_DATA;
        return 0;
    }
    if (work->page_pos >= work->page_fill) {
        int16_t refilled = refill(ctl, work);
        if (refilled <= 0) return refilled;
    }
    const int line = work->page_pos++;
    const line_builder &b = work->builder;
    // The first line of an item's entry is in line_out already.
    const bool written_out = line == 0 && b.first_line_out == 1;
    // The slot width is the one the page was written with at open.
    if (b.long_lines == 0) {
        if (!written_out) copy_n(ctl->line_out, work->page_buffer + line * fixed_slot, fixed_slot);
        ctl->line_len = fixed_slot;
    } else {
        // Up to where the line ends, never past the slot.
        const uint16_t length = b.line_end[line];
        if (!written_out) copy_n(ctl->line_out, work->page_buffer + line * long_slot, length);
        ctl->line_len = length;
    }
    return 0;
}

}  // namespace travolen
