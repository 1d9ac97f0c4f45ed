#include "generate/national_name.h"

#include <algorithm>

#include "format/national_text.h"
#include "format/text.h"
#include "platform/code_set_text.h"
#include "state/work_block.h"

namespace travolen {

namespace {

// The plain layouts hold at most 24 bytes of national or 48 of single-byte
// text; the counted layout holds its length byte's count, never more than
// the name store has behind its two leading bytes.
constexpr int plain_national_max = 24;
constexpr int plain_single_byte_max = 48;
constexpr int counted_text_max = NAME_STORE_SIZE - 2;

// Where the layout that form header byte 14 selects keeps the name's text in
// the store, how many bytes of it count, and what kind of name it is.
struct name_layout {
    int text_offset;
    int max;
    form_name_kind kind;
};

// The counted layout's flag byte: 0 for national text.
form_name_kind counted_kind(uint8_t flag) { return flag == 0 ? form_name_kind::national : form_name_kind::single_byte; }

name_layout layout_of(const reccr_work *work) {
    const char *store = work->name_store;
    switch (work->header.name_format) {
    case NAME_FORMAT_NATIONAL: return {0, plain_national_max, form_name_kind::national};
    case NAME_FORMAT_SINGLE_BYTE: return {0, plain_single_byte_max, form_name_kind::single_byte};
    default:
        return {2, std::min<int>(static_cast<unsigned char>(store[0]), counted_text_max),
                counted_kind(static_cast<uint8_t>(store[1]))};
    }
}

// Sets the builder's name to the length bytes now in national_name.
void set_name(line_builder &b, int length, form_name_kind kind) {
    b.national_name[length] = '\0';
    b.name_kind = length != 0 ? kind : form_name_kind::none;
    b.national_len = static_cast<uint8_t>(length);
}

}  // namespace

bool take_whole_name(reccr_work *work, int length) {
    const name_layout layout = layout_of(work);
    if (length > std::min(layout.max, national_name_size - 1)) return false;
    set_name(work->builder, length, layout.kind);
    return true;
}

void take_whole_counted_name(line_builder &b, int length, uint8_t flag) {
    static_assert(counted_text_max < national_name_size, "a counted name fits in national_name");
    set_name(b, length, counted_kind(flag));
}

void load_national_name(const reccr_ctl *ctl) {
    reccr_work *work = work_of(ctl);
    line_builder &b = work->builder;
    const name_layout layout = layout_of(work);
    const char *text = work->name_store + layout.text_offset;
    const int max = std::min(layout.max, national_name_size - 1);
    form_name_kind kind = layout.kind;
    if (work->name_ready == name_readiness::in_store && work->ready_name_len <= max) {
        // Nothing to drop or end at: copied as it is.
        const uint16_t length = work->ready_name_len;
        copy_n(b.national_name, text, length);
        set_name(b, length, kind);
        return;
    }
    char *end = copy_token_of_area(b.national_name, text, static_cast<uint16_t>(max));
    int length = static_cast<int>(end - b.national_name);
    if (kind == form_name_kind::national) {
        // A name whose first character is cut short (by the limit, a NUL or
        // a space) is none; any other is one, even of full-width spaces only.
        // It is made ready once for all the entries that write it, and so
        // ends before any character cut short.
        if (length == 0 || platform::character_bytes(static_cast<unsigned char>(b.national_name[0]), ctl->code_set) > length) {
            b.national_name[0] = '\0';
            length = 0;
            kind = form_name_kind::none;
        } else {
            length = make_national_ready(b.national_name, ctl->code_set);
        }
    } else if (length == 0) {
        kind = form_name_kind::none;
    }
    b.name_kind = kind;
    b.national_len = static_cast<uint8_t>(length);
}

}  // namespace travolen
