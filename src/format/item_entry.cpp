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
constexpr int occurs_count_offset = 66;

}  // namespace

char *put_occurs(line_builder &b, char *pos) {
    static_assert(occurs_count_offset == occurs_offset + 7, "one blank between OCCURS and its count");
    return put_number(copy_n(clause_column(b, pos, occurs_offset), "OCCURS ", 7), b.occurs);
}

namespace {

// Writes one entry starting on the builder's line, which holds nothing.
// Returns the page lines in use. Always inline: every item entry takes it,
// and as a call of its own it saved and restored the registers that the
// request around it has saved already.
[[gnu::always_inline]] inline uint16_t put_item_entry(reccr_ctl *ctl) {
    line_builder &b = work_of(ctl)->builder;
    bool long_layout = ctl->national_names == 1 || ctl->prefix_len != 0;
    bool has_picture = b.pic_class != picture_class::group;
    int pic_offset = long_layout ? long_layout_pic : short_layout_pic;
    // A national data-name stands alone on its line; its clauses follow on
    // the next one, which holds nothing yet: they are placed from the name's
    // column, not from where the name ended on the line before.
    const bool stands_alone = long_layout && b.name_kind == form_name_kind::national && (has_picture || b.occurs != 0);
    // The column of the first clause on the line: the clause is placed
    // there, or the data-name runs past it and moves the clause on.
    const int clause_col = has_picture ? pic_offset : occurs_offset;
    // How far the first line surely reaches: a name standing alone, or one
    // without clauses, ends it; the blanks behind the level go as far.
    const int reach = stands_alone || (!has_picture && b.occurs == 0) ? 0 : clause_col;
    char *entry_line = b.line;
    char *pos = place_level(b, b.level, reach);
    if (b.ascii_name[0] == ' ') {
        b.name_col = static_cast<uint8_t>(offset_of(b, pos));
        pos = copy_n(pos, "FILLER", 6);
    } else {
        pos = put_data_name(ctl, pos, b);
    }

    // A name standing alone leaves its line; its clauses start from the
    // name's column of the next one, before their own columns. On a full
    // page the line is not left: the position stays after the name, and the
    // clauses overwrite the name's end from their columns.
    if (stands_alone && b.line == entry_line && break_line(b, pos, 0) != pos) {
        blank_ahead(b, clause_col);
        pos = b.line + b.name_col;
    }
    if (has_picture) pos = put_picture(b, pos, pic_offset);
    if (b.occurs != 0) pos = put_occurs(b, pos);
    put_period(b, pos);
    return b.lines_used;
}

}  // namespace

uint16_t emit_item_entry(reccr_ctl *ctl) {
    line_builder &b = work_of(ctl)->builder;
    b.item_state = item_status::used;
    b.suffix_a = {};
    b.suffix_j = {};
    if (b.pic_class == picture_class::national && ctl->split_national == 1) {
        // A group entry that bears the name and the OCCURS clause, with a
        // FILLER child one level deeper that holds the national picture.
        b.pic_class = picture_class::group;
        put_item_entry(ctl);
        b.ascii_name[0] = ' ';
        b.ascii_len = 0;
        b.pic_class = picture_class::national;
        b.occurs = 0;
        ++b.level;
        if (start_next_line(b)) put_item_entry(ctl);
        --b.level;
    } else {
        put_item_entry(ctl);
    }
    if (b.occurs_state == occurs_wrapper::open) {
        --b.level;
        b.occurs_state = occurs_wrapper::none;
    }
    return b.lines_used;
}

}  // namespace travolen
