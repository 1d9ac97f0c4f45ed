#include "format/line.h"

#include <array>
#include <cstring>

namespace travolen {

namespace {

// The two digits of every number below 100, as a level number is written.
constexpr auto two_digits = [] {
    std::array<std::array<char, 2>, 100> digits{};
    for (int n = 0; n < 100; ++n) digits[static_cast<size_t>(n)] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    return digits;
}();

}  // namespace

char *place_level(char *line, uint16_t level) {
    // Level 01 stands in area A; deeper levels are indented one column per
    // level up to level 9, from where every level shares the same column.
    int first = level == 1 ? 7 : level <= 8 ? level + 9 : 18;
    std::memcpy(line + first, two_digits[level % 100].data(), 2);
    return line + first + 4;
}

char *put_number(char *pos, uint16_t value) {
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
    int width = slot_width(b);
    if (b.lines_used >= page_lines) return false;
    b.line += width;
    ++b.lines_used;
    blank_slot(b, b.line);
    if (b.long_lines) b.line_end[b.lines_used - 1] = long_line_max;
    return true;
}

bool leave_line(line_builder &b, char *pos) {
    if (!start_next_line(b)) return false;
    if (b.long_lines) end_long_line(b, pos);
    return true;
}

}  // namespace travolen
