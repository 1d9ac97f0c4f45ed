#include "generate/line_delivery.h"

#include <cstring>

#include "format/text.h"
#include "generate/page_fill.h"
#include "state/failure.h"
#include "state/work_block.h"

namespace travolen {

namespace {

// Longest long line handed out: the slot less the NUL that ends it.
constexpr int long_line_max = long_slot - 1;

}  // namespace

int16_t deliver_line(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    if (work->at_end == 1) {
        ctl->status = 0;
        ctl->detail = RECCR_END_OF_DATA;
        return 0;
    }
    if (work->page_pos >= work->page_fill) {
        int16_t filled = fill_page(ctl, work->page_buffer);
        if (filled < 0) return filled;
        if (filled == 0) {
            work->at_end = 1;
            return 0;
        }
        work->page_fill = filled;
        work->page_pos = 0;
    }
    const char *slot = work->page_buffer + work->page_pos;
    // The slot width is the one the page was written with at open.
    if (work->builder.long_lines == 0) {
        copy_n(ctl->line_out, slot, fixed_slot);
        work->page_pos = static_cast<int16_t>(work->page_pos + fixed_slot);
        ctl->line_len = fixed_slot;
    } else {
        // Up to the NUL that ends the line, never past the slot.
        const void *nul = std::memchr(slot, '\0', long_line_max);
        auto length = static_cast<uint16_t>(nul != nullptr ? static_cast<const char *>(nul) - slot : long_line_max);
        copy_n(ctl->line_out, slot, length);
        work->page_pos = static_cast<int16_t>(work->page_pos + long_slot);
        ctl->line_len = length;
    }
    return 0;
}

}  // namespace travolen
