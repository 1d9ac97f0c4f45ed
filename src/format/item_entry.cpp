#include "format/item_entry.h"

#include "format/data_name.h"
#include "format/line.h"
#include "format/picture.h"
#include "format/text.h"
#include "state/work_block.h"

namespace travolen {

namespace {

constexpr int long_layout_pic = 24;
constexpr int short_layout_pic = 31;
constexpr int occurs_offset = 59;
constexpr int occurs_count_offset = 66;

}  // namespace

char *put_occurs(line_builder &b, char *pos) {
    // A data-name that already reaches the clause's column would be
    // overwritten or joined to it.
    pos = break_line(b, pos, occurs_offset);
    copy_n(b.line + occurs_offset, "OCCURS", 6);
    return put_number(b.line + occurs_count_offset, b.occurs);
}

namespace {

// Writes one entry starting on entry_line, which is the builder's current
// line. Returns the page lines in use. Always inline: every item entry takes
// it, and as a call of its own it saved and restored the registers that the
// request around it has saved already.
[[gnu::always_inline]] inline uint16_t put_item_entry(reccr_ctl *ctl, char *entry_line) {
    line_builder &b = work_of(ctl)->builder;
    char *pos = place_level(entry_line, b.level);
    if (b.ascii_name[0] == ' ') {
        b.name_col = static_cast<uint8_t>(offset_of(b, pos));
        pos = copy_n(pos, "FILLER", 6);
    } else {
        pos = put_data_name(ctl, pos, b);
    }

    bool long_layout = ctl->national_names == 1 || ctl->prefix_len != 0;
    bool has_picture = b.pic_class != picture_class::group;
    int pic_offset = long_layout ? long_layout_pic : short_layout_pic;
    bool moved = false;
    // A national data-name stands alone on its line; its clauses follow on
    // the next one, which holds nothing yet: they are placed from the name's
    // column, not from where the name ended on the line before.
    if (long_layout && b.line == entry_line && b.name_kind == form_name_kind::national && (has_picture || b.occurs != 0)) {
        break_line(b, pos, 0);
        pos = b.line + b.name_col;
        moved = true;
    }
    if (has_picture) {
        if (!moved) pos = break_line(b, pos, static_cast<int8_t>(pic_offset));
        pos = put_picture(b, pic_offset);
    }
    if (b.occurs != 0) pos = put_occurs(b, pos);
    put_period(b, pos);
    return b.lines_used;
}

}  // namespace

uint16_t emit_item_entry(reccr_ctl *ctl, char *page) {
    line_builder &b = work_of(ctl)->builder;
    b.item_state = item_status::used;
    b.suffix_a = {};
    b.suffix_j = {};
    if (b.pic_class == picture_class::national && ctl->split_national == 1) {
        // A group entry that bears the name and the OCCURS clause, with a
        // FILLER child one level deeper that holds the national picture.
        b.pic_class = picture_class::group;
        put_item_entry(ctl, page);
        b.ascii_name[0] = ' ';
        b.ascii_len = 0;
        b.pic_class = picture_class::national;
        b.occurs = 0;
        ++b.level;
        if (start_next_line(b)) put_item_entry(ctl, b.line);
        --b.level;
    } else {
        put_item_entry(ctl, page);
    }
    if (b.occurs_state == occurs_wrapper::open) {
        --b.level;
        b.occurs_state = occurs_wrapper::none;
    }
    return b.lines_used;
}

}  // namespace travolen
