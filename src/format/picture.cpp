#include "format/picture.h"

#include "format/line.h"
#include "format/text.h"

namespace travolen {

namespace {

// The symbol letter, then the count in parentheses.
char *put_repeated_symbol(char *pos, uint16_t count, char symbol) {
    *pos++ = symbol;
    *pos++ = '(';
    pos = put_number(pos, count);
    *pos++ = ')';
    return pos;
}

// S when signed, 9(integer digits) when there are any, V9(scale) when the
// scale is not 0.
char *put_numeric_picture(char *pos, bool is_signed, uint16_t digits, uint8_t scale) {
    if (is_signed) *pos++ = 'S';
    if (digits > scale) pos = put_repeated_symbol(pos, static_cast<uint16_t>(digits - scale), '9');
    if (scale != 0) {
        *pos++ = 'V';
        pos = put_repeated_symbol(pos, scale, '9');
    }
    return pos;
}

}  // namespace

char *put_picture(line_builder &b, char *pos, int pic_offset) {
    pos = copy_n(clause_column(b, pos, static_cast<int8_t>(pic_offset)), "PIC ", 4);
    switch (b.pic_class) {
    case picture_class::alphanumeric: return put_repeated_symbol(pos, b.digits, 'X');
    case picture_class::national: return put_repeated_symbol(pos, b.digits, 'N');
    default: return put_numeric_picture(pos, b.is_signed != 0, b.digits, b.scale);
    }
}

}  // namespace travolen
