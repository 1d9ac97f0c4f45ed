#include "generate/header_entry.h"

#include <cstring>

#include "format/data_name.h"
#include "format/line.h"
#include "generate/file_base_name.h"
#include "generate/item_reader.h"
#include "state/failure.h"
#include "state/work_block.h"

namespace travolen {

int16_t emit_header_entry(reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    line_builder &b = work->builder;
    // The record's name from the form is in national_name since open.
    file_base_name(b.ascii_name, ctl->form_path != nullptr ? ctl->form_path : "");
    // A name that cannot be converted is no empty name: the record would
    // have none.
    if (ctl->code_set == RECCR_UTF8_LE &&
        ansi_to_utf8_in_place(b.ascii_name, static_cast<int>(std::strlen(b.ascii_name))) < 0) {
        return fail(ctl, RECCR_NO_MEMORY);
    }

    b.ascii_len = static_cast<uint16_t>(std::strcspn(b.ascii_name, " "));

    char *pos = place_level(b, b.level, 0);
    pos = put_data_name(ctl, pos, b);
    // A name that ends in the last column gets its period on the next line,
    // where the compiler still reads it.
    put_period(b, pos);

    int16_t fetched = fetch_item(ctl);
    if (fetched < 0) return fetched;
    // No item at all, or (retrieval mode 2) every item lay ahead of the
    // form's first position: a record entry alone is no valid record.
    if (fetched == 0) return fail(ctl, RECCR_NO_ITEMS);
    return b.lines_used;
}

}  // namespace travolen
