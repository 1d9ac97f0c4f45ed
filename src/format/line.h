// The layout of a source line: level numbers, numerals, and the move to a new
// line. Every writer takes a write position in the line being written (in
// the page, or in the caller's line_out) and returns the position after what
// it wrote.
#ifndef TRAVOLEN_FORMAT_LINE_H
#define TRAVOLEN_FORMAT_LINE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "format/text.h"
#include "state/work_block.h"

namespace travolen {

// Width of one line slot of the page in the builder's line mode.
inline int slot_width(const line_builder &b) { return b.long_lines ? long_slot : fixed_slot; }

// How lines are blanked. The first line of an entry is written straight
// into the caller's line_out, and a long line must leave every byte there
// past its end as it was. So a long line is blanked only as far as it
// surely reaches: when it starts, up to the column of its first clause (the
// clause is placed there, or the data-name runs past it and moves the
// clause on), and beyond that by each writer that places text at a column
// of its own, for the columns it skips (skip_to). A fixed line is its whole
// slot of 80 columns, blanked when it starts. blank_end tells how far the
// line is blanked or written already.
//
// Starts line n of the entry at line, where it holds nothing yet: a fixed
// line blanked whole, with stores of a size known here (a blank of a size
// known only at run time is a loop with a slow start), a long line not at
// all and not ended yet.
inline void start_line(line_builder &b, int n, char *line) {
    b.line = line;
    b.line_end[n] = long_line_max;
    if (b.long_lines) {
        b.blank_end = 0;
    } else {
        std::memset(line, ' ', fixed_slot);
        b.blank_end = fixed_slot;
    }
}

// Spaces to copy blanks from: a source never just written, so that the copy
// never waits for stores of its own.
inline constexpr auto blank_run = [] {
    std::array<char, long_slot> blanks{};
    blanks.fill(' ');
    return blanks;
}();

// Offset of a write position in the line being written.
inline int offset_of(const line_builder &b, const char *pos) { return static_cast<int>(pos - b.line); }

// The first count bytes of line blanked. Lines start with 16 to 64 blanks
// (all but a few record entries): four stores of 16, the later ones moved
// back so that none passes count, and no branch on the count, which varies
// from entry to entry.
inline void blank_start(char *line, int count) {
    if (count < 16 || count > 64) [[unlikely]] {
        copy_n(line, blank_run.data(), static_cast<uint16_t>(count));
        return;
    }
    const int last = count - 16;
    std::memcpy(line, blank_run.data(), 16);
    std::memcpy(line + std::min(16, last), blank_run.data(), 16);
    std::memcpy(line + std::min(32, last), blank_run.data(), 16);
    std::memcpy(line + last, blank_run.data(), 16);
}

// Blanks the line being written, which holds nothing, up to the column at
// offset col, one it surely reaches, and returns its start.
inline char *blank_ahead(line_builder &b, int col) {
    if (col > b.blank_end) {
        blank_start(b.line, col);
        b.blank_end = static_cast<uint8_t>(col);
    }
    return b.line;
}

// Moves from pos, the end of what is written on the line, to the column at
// offset col, blanking what lies between and is not blank yet. A position
// already past the column (a full page, where nothing can move on) is left
// written: the text at the column then overwrites it.
inline char *skip_to(line_builder &b, char *pos, int col) {
    char *to = b.line + col;
    char *from = std::max(pos, b.line + b.blank_end);
    if (from < to) copy_n(from, blank_run.data(), static_cast<uint16_t>(to - from));
    return to;
}

// Ends the long line being written at pos: notes where, so that the line is
// handed out up to there without a search for its end.
inline void end_long_line(line_builder &b, char *pos) {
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

// Starts an entry on the line being written, which holds nothing: blanks it
// up to reach, the column of the entry's first clause on it (0 when none),
// and at least up to its data-name; writes the two digits of the level
// number at their column and returns the position where the data-name
// begins, two blanks after the digits.
inline char *place_level(line_builder &b, uint8_t level, int reach) {
    // Level 01 stands in area A; deeper levels are indented one column per
    // level up to level 9, from where every level shares the same column.
    const int first = level == 1 ? 7 : level <= 8 ? level + 9 : 18;
    char *line = blank_ahead(b, std::max(first + 4, reach));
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

// Starts the next line in the next slot of the page (a fixed line blanked).
// Returns false, and changes nothing, when the page has no further slot; no
// writer can then pass the page's end.
bool start_next_line(line_builder &b);

// Leaves the line being written at pos for the next one: a long line ends at
// pos, right after its text. False, and nothing changed, on a full page.
bool leave_line(line_builder &b, char *pos);

// break_line and put_period are inline: every entry takes them, and most
// take the test alone.

// When the write position is at or beyond the threshold offset, moves to the
// start of the next line, where nothing is written yet; a long line being
// left ends at the position. A threshold of 0 always moves. On a full page
// the position stays.
inline char *break_line(line_builder &b, char *pos, int8_t threshold) {
    if (offset_of(b, pos) < threshold || !leave_line(b, pos)) return pos;
    return b.line;
}

// Moves to the column at offset col where a clause stands, blanking what is
// skipped: on this line, or, when its text already reaches the column (the
// clause would overwrite it or join it), at that column of the next line.
// On a full page the clause overwrites the text's end from its column.
inline char *clause_column(line_builder &b, char *pos, int8_t col) { return skip_to(b, break_line(b, pos, col), col); }

// Ends an entry with its period (and the end of a long line). A period that
// would pass the last text column moves to the next line, at the data-name's
// column.
inline char *put_period(line_builder &b, char *pos) {
    if (offset_of(b, pos) > b.last_col) {
        // On a full page the period takes the last text column instead.
        pos = leave_line(b, pos) ? skip_to(b, b.line, b.name_col) : b.line + b.last_col;
    }
    *pos++ = '.';
    if (b.long_lines) end_long_line(b, pos);
    return pos;
}

}  // namespace travolen

#endif
