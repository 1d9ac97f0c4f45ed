#include "generate/page_fill.h"

#include <algorithm>
#include <cstring>

#include "format/attribute_entry.h"
#include "format/data_name.h"
#include "format/item_entry.h"
#include "format/line.h"
#include "format/occurs_filler.h"
#include "format/text.h"
#include "generate/header_entry.h"
#include "generate/item_reader.h"
#include "state/failure.h"
#include "state/work_block.h"

namespace travolen {

int16_t fill_page(reccr_ctl *ctl, char *page) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    line_builder &b = work->builder;

    // Only the first line is blanked here; every further line is blanked
    // when an entry moves on to it.
    blank_slot(b, page);
    b.line_end[0] = long_line_max;
    b.line = page;
    b.lines_used = 1;
    if (ctl->prefix_len != 0) {
        // The prefix area holds 179 bytes; a longer prefix is cut there.
        uint16_t max = std::min<uint16_t>(ctl->prefix_len, prefix_text_size - 1);
        copy_token(b.prefix_text, ctl->prefix != nullptr ? ctl->prefix : "", max);
        make_prefix_ready(ctl, b);
    }

    if (b.level == 1) return emit_header_entry(ctl, page);
    // The record entry read the first item; every later one is read here.
    if (b.item_state != item_status::pending) {
        int16_t fetched = fetch_item(ctl);
        if (fetched <= 0) return fetched;
    }
    if (b.occurs_state == occurs_wrapper::due) return static_cast<int16_t>(emit_occurs_filler(page, b));
    if (b.attr_pending != attribute_step::none) return static_cast<int16_t>(emit_attribute_entry(ctl, page));
    return static_cast<int16_t>(emit_item_entry(ctl, page));
}

}  // namespace travolen
