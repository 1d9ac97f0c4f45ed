#include "format/line.h"

#include <cstring>

namespace travolen {

char *put_long_number(char *pos, uint16_t value) {
    // Digits from the last, by division by the constant 10 (a multiplication
    // to the compiler), then written in their order.
    char digits[5];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
    while (count != 0) *pos++ = digits[--count];
    return pos;
}

bool start_next_line(line_builder &b) {
    if (b.lines_used >= page_lines) return false;
    start_line(b, b.lines_used, b.page + b.lines_used * slot_width(b));
    ++b.lines_used;
    return true;
}

bool leave_line(line_builder &b, char *pos) {
    // The line is ended only when a next one can be started.
    if (b.lines_used >= page_lines) return false;
    if (b.long_lines) end_long_line(b, pos);
    start_next_line(b);
    return true;
}

}  // namespace travolen
