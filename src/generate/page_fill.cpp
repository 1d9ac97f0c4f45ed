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

namespace {

// Starts an entry's first line at line: the page's first slot, or the
// caller's line_out.
void start_first_line(line_builder &b, char *line) {
    start_line(b, 0, line);
    b.first_line_out = line != b.page ? 1 : 0;
}

}  // namespace

int16_t fill_page(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    if (work == nullptr) return fail(ctl, RECCR_NO_FORM);
    line_builder &b = work->builder;
    b.page = work->page_buffer;
    b.lines_used = 1;
    if (ctl->prefix_len != 0) {
        // The prefix area holds 179 bytes; a longer prefix is cut there.
        uint16_t max = std::min<uint16_t>(ctl->prefix_len, prefix_text_size - 1);
        copy_token(b.prefix_text, ctl->prefix != nullptr ? ctl->prefix : "", max);
        make_prefix_ready(ctl, b);
    }

    // The record entry reads the first item after its line is written, and
    // that read may fail: its line is kept in the page until it is handed out.
    if (b.level == 1) {
        start_first_line(b, b.page);
        return emit_header_entry(ctl);
    }
    // The record entry read the first item; every later one is read here.
    if (b.item_state != item_status::pending) {
        int16_t fetched = fetch_item(ctl);
        if (fetched <= 0) return fetched;
    }
    // Nothing fails from here on, and this request hands out the first line:
    // it is written where it is delivered. Copied from the page right after
    // it was written, it waited for the page's stores to reach the cache.
    start_first_line(b, ctl->line_out);
    if (b.occurs_state == occurs_wrapper::due) return static_cast<int16_t>(emit_occurs_filler(b));
    if (b.attr_pending != attribute_step::none) return static_cast<int16_t>(emit_attribute_entry(ctl));
    return static_cast<int16_t>(emit_item_entry(ctl));
}

}  // namespace travolen
