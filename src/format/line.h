// The layout of a source line: level numbers, numerals, and the move to a new
// line. Every writer takes a write position in the page and returns the
// position after what it wrote.
#ifndef TRAVOLEN_FORMAT_LINE_H
#define TRAVOLEN_FORMAT_LINE_H

#include <array>
#include <cstdint>
#include <cstring>

#include "state/work_block.h"

namespace travolen {

// Width of one line slot of the page in the builder's line mode.
inline int slot_width(const line_builder &b) { return b.long_lines ? long_slot : fixed_slot; }

// Columns of a long slot that are blanked when a line starts in it. Every
// text placed at a column of its own (level, picture, OCCURS, period moved
// to the next line) lies before this; beyond it a line holds only text
// written on from before it (a data-name, its suffix and period), which
// leaves no column unwritten up to the line's NUL. So what the slot held
// before never shows, and 80 bytes are blanked instead of 251.
constexpr int long_blanked = fixed_slot;

// Blanks the line slot that begins at slot: with stores of a size known
// here, which the compiler writes as a few wide stores; a blank of a size
// known only at run time is a loop with a slow start.
inline void blank_slot(const line_builder &b, char *slot) {
    if (b.long_lines)
        std::memset(slot, ' ', long_blanked);
    else
        std::memset(slot, ' ', fixed_slot);
}

// Offset of a write position in the line being written.
inline int offset_of(const line_builder &b, const char *pos) { return static_cast<int>(pos - b.line); }

// Ends the long line being written with a NUL at pos and notes where, so
// that the line is handed out without a search for its end.
inline void end_long_line(line_builder &b, char *pos) {
    *pos = '\0';
    b.line_end[b.lines_used - 1] = static_cast<uint8_t>(pos - b.line);
}

// The two digits of each number below 256, as a table: every entry writes a
// level number, most entries a count below 100, and a division would cost
// more than the copy.
inline constexpr auto two_digits = [] {
    std::array<std::array<char, 2>, 256> digits{};
    for (int value = 0; value < 256; ++value)
        digits[static_cast<size_t>(value)] = {static_cast<char>('0' + value % 100 / 10), static_cast<char>('0' + value % 10)};
    return digits;
}();

// Writes the two digits of a level number at its column and returns the
// position where the data-name begins, two blanks after the digits.
inline char *place_level(char *line, uint8_t level) {
    // Level 01 stands in area A; deeper levels are indented one column per
    // level up to level 9, from where every level shares the same column.
    const int first = level == 1 ? 7 : level <= 8 ? level + 9 : 18;
    std::memcpy(line + first, two_digits[level].data(), 2);
    return line + first + 4;
}

// Writes an unsigned decimal number without leading zeros, digit by digit.
char *put_long_number(char *pos, uint16_t value);

// Writes an unsigned decimal number without leading zeros. Pictures and
// OCCURS counts are nearly always below 100: their digits come from the
// table, with no division.
inline char *put_number(char *pos, uint16_t value) {
    if (value < 10) {
        *pos = static_cast<char>('0' + value);
        return pos + 1;
    }
    if (value < 100) {
        std::memcpy(pos, two_digits[value].data(), 2);
        return pos + 2;
    }
    return put_long_number(pos, value);
}

// Starts the next line of the page: advances line and lines_used by one slot
// and blanks the new slot. Returns false, and changes nothing, when the page
// has no further slot; no writer can then pass the page's end.
bool start_next_line(line_builder &b);

// Leaves the line being written at pos for the next one: a long line ends
// with a NUL at pos, right after its text. False, and nothing changed, on a
// full page.
bool leave_line(line_builder &b, char *pos);

// break_line and put_period are inline: every entry takes them, and most
// take the test alone.

// When the write position is at or beyond the threshold offset, moves to the
// same offset of the next line; a long line being left ends with a NUL at the
// position. A threshold of 0 always moves. On a full page the position stays.
inline char *break_line(line_builder &b, char *pos, int8_t threshold) {
    int offset = offset_of(b, pos);
    if (offset < threshold || !leave_line(b, pos)) return pos;
    return b.line + offset;
}

// Ends an entry with its period (and a NUL on long lines). A period that would
// pass the last text column moves to the next line, at the data-name's column.
inline char *put_period(line_builder &b, char *pos) {
    if (offset_of(b, pos) > b.last_col) {
        // On a full page the period takes the last text column instead.
        pos = leave_line(b, pos) ? b.line + b.name_col : b.line + b.last_col;
    }
    *pos++ = '.';
    if (b.long_lines) end_long_line(b, pos);
    return pos;
}

}  // namespace travolen

#endif
