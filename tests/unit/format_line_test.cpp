// Line layout and the text primitives.
#include <gtest/gtest.h>

#include <cstring>

#include "format/data_name.h"
#include "format/line.h"
#include "format/text.h"
#include "format_page.h"
#include "support/line_modes.h"

namespace format_test {
namespace {

TEST(place_level, writes_two_digits_at_the_level_column) {
    struct row { uint8_t level; int digit_column; const char *digits; int name_column; };
    const row rows[] = {{1, 8, "01", 12},  {2, 12, "02", 16}, {3, 13, "03", 17},  {8, 18, "08", 22},
                        {9, 19, "09", 23}, {10, 19, "10", 23}, {12, 19, "12", 23}, {49, 19, "49", 23}};
    for (const row &r : rows) {
        page p;
        char *name = place_level(p.b, r.level, 0);
        // Built by appending: GCC 12 takes a replace into a fresh string for
        // an overlapping copy (a false -Wrestrict).
        std::string expected(static_cast<size_t>(r.digit_column - 1), ' ');
        expected += r.digits;
        expected.resize(80, ' ');
        EXPECT_EQ(p.line(0), expected) << "level " << int(r.level);
        EXPECT_EQ(name - p.slot(0), r.name_column - 1) << "level " << int(r.level);
    }
}

// A long line is blanked up to the column its entry surely reaches (at least
// up to the data-name) and not one byte further: the first line of an entry
// is written in the caller's buffer, where the bytes past the line stay.
TEST(place_level, blanks_a_long_line_up_to_its_reach_only) {
    struct row { uint8_t level; int reach; int blanked; };
    const row rows[] = {{1, 0, 11},  {2, 0, 15},  {3, 0, 16},  {12, 0, 22}, {2, 24, 24},
                        {2, 31, 31}, {5, 52, 52}, {9, 59, 59}, {3, 17, 17}, {8, 12, 21}};
    for (const row &r : rows) {
        page p(true);
        std::memset(p.slot(0), '#', long_slot);
        char *name = place_level(p.b, r.level, r.reach);
        const int digits = r.level == 1 ? 7 : r.level <= 8 ? r.level + 9 : 18;
        EXPECT_EQ(name - p.slot(0), digits + 4) << "level " << int(r.level);
        std::string expected(static_cast<size_t>(r.blanked), ' ');
        expected[static_cast<size_t>(digits)] = static_cast<char>('0' + r.level / 10);
        expected[static_cast<size_t>(digits) + 1] = static_cast<char>('0' + r.level % 10);
        expected.resize(long_slot, '#');
        EXPECT_EQ(std::string(p.slot(0), long_slot), expected) << "level " << int(r.level) << " reach " << r.reach;
        EXPECT_EQ(p.b.blank_end, r.blanked);
    }
}

// Blanks from the end of what is written to a column, only where the line is
// not blank yet, and nothing from a position already past the column.
TEST(skip_to, blanks_only_what_is_skipped) {
    struct row { int blank_end; int pos; int col; const char *expected; };
    const row rows[] = {{0, 3, 9, "###      ##"}, {5, 3, 9, "#####    ##"}, {0, 9, 9, "###########"},
                        {0, 10, 9, "###########"}, {9, 2, 9, "###########"}, {0, 0, 1, " ##########"}};
    for (const row &r : rows) {
        page p(true);
        std::memset(p.slot(0), '#', long_slot);
        p.b.blank_end = static_cast<uint8_t>(r.blank_end);
        EXPECT_EQ(skip_to(p.b, p.slot(0) + r.pos, r.col), p.slot(0) + r.col);
        EXPECT_EQ(std::string(p.slot(0), 11), r.expected) << "pos " << r.pos << " col " << r.col;
    }
}

TEST(put_number, writes_decimal_without_leading_zeros) {
    struct row { uint16_t value; const char *text; };
    const row rows[] = {{0, "0"}, {9, "9"}, {10, "10"}, {42, "42"}, {99, "99"}, {100, "100"}, {10000, "10000"}, {65535, "65535"}};
    for (const row &r : rows) {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        char *end = put_number(buffer, r.value);
        EXPECT_EQ(std::string(buffer, end), r.text) << r.value;
        EXPECT_EQ(*end, '#') << "nothing after the digits of " << r.value;
    }
}

class break_line_in_line_modes : public in_both_line_modes<> {};
INSTANTIATE_IN_BOTH_LINE_MODES(break_line_in_line_modes);

TEST_P(break_line_in_line_modes, moves_at_or_beyond_the_threshold) {
    struct row { int offset; int8_t threshold; bool moves; };
    const row rows[] = {{30, 31, false}, {31, 31, true}, {40, 31, true}, {23, 24, false},
                        {24, 24, true},  {0, 0, true},   {51, 52, false}, {52, 52, true}};
    const bool long_lines = GetParam() != 0;
    for (const row &r : rows) {
        page p(long_lines);
        char *pos = break_line(p.b, p.slot(0) + r.offset, r.threshold);
        int line = r.moves ? 1 : 0;
        // On the next line nothing is written yet: the position is its start.
        EXPECT_EQ(pos, r.moves ? p.slot(1) : p.slot(0) + r.offset) << "offset " << r.offset << " threshold " << int(r.threshold);
        EXPECT_EQ(p.b.line, p.slot(line));
        EXPECT_EQ(p.b.lines_used, line + 1);
        if (long_lines && r.moves) {
            EXPECT_EQ(p.b.line_end[0], r.offset) << "the line left ends at the position";
        }
        if (!long_lines) {
            EXPECT_EQ(p.line(0), std::string(80, ' ')) << "nothing written on a fixed line";
        }
    }
}

// A level-5 entry whose 30-byte data-name ends in column 48 moves its
// picture clause, placed at offset 31, to the second line.
TEST_P(break_line_in_line_modes, level_5_name_past_the_picture_column) {
    const bool long_lines = GetParam() != 0;
    page p(long_lines);
    char *pos = place_level(p.b, 5, 0);
    p.b.name_col = static_cast<uint8_t>(pos - p.slot(0));
    pos = put_ascii_text(p.b, pos, "CUSTOMER-DELIVERY-ADDRESS-LINE");
    EXPECT_EQ(pos - p.slot(0), 48);
    pos = break_line(p.b, pos, 31);
    EXPECT_EQ(p.b.line, p.slot(1));
    EXPECT_EQ(p.b.lines_used, 2);
    EXPECT_EQ(pos, p.slot(1));
    std::string first = std::string(14, ' ') + "05  CUSTOMER-DELIVERY-ADDRESS-LINE";
    EXPECT_EQ(p.line(0), long_lines ? first : first + std::string(32, ' '));
}

TEST(copy_primitives, stop_where_their_text_ends) {
    char dest[16];
    std::memset(dest, '#', sizeof dest);
    char *end = copy_token(dest, "CUST NO", 10);
    EXPECT_EQ(std::string(dest, end), "CUST");
    EXPECT_EQ(*end, '\0');

    std::memset(dest, '#', sizeof dest);
    end = copy_token(dest, "CUSTNO", 3);
    EXPECT_EQ(std::string(dest, end), "CUS");
    EXPECT_EQ(*end, '\0');

    std::memset(dest, '#', sizeof dest);
    EXPECT_EQ(copy_token(dest, "CUSTNO", 0), dest);
    EXPECT_EQ(dest[0], '\0');
    EXPECT_EQ(dest[1], '#');

    std::memset(dest, '#', sizeof dest);
    EXPECT_EQ(copy_n(dest, "A B\0C", 5), dest + 5);
    EXPECT_EQ(std::string(dest, 6), std::string("A B\0C#", 6));
    EXPECT_EQ(copy_n(dest, "X", 0), dest);
    EXPECT_EQ(dest[0], 'A');
}

TEST(put_period, moves_past_the_last_column_to_the_name_column) {
    struct row { bool long_lines; int offset; bool moves; };
    const row rows[] = {{false, 71, false}, {false, 72, true}, {true, 249, false}, {true, 250, true}};
    for (const row &r : rows) {
        page p(r.long_lines);
        p.b.name_col = 15;
        char *end = put_period(p.b, p.slot(0) + r.offset);
        int line = r.moves ? 1 : 0;
        int column = r.moves ? 15 : r.offset;
        EXPECT_EQ(p.slot(line)[column], '.') << "offset " << r.offset;
        EXPECT_EQ(end, p.slot(line) + column + 1);
        if (r.long_lines) {
            EXPECT_EQ(p.b.line_end[line], column + 1);
            if (r.moves) {
                EXPECT_EQ(p.b.line_end[0], r.offset);
            }
        }
    }
}

class page_end_in_line_modes : public in_both_line_modes<> {};
INSTANTIATE_IN_BOTH_LINE_MODES(page_end_in_line_modes);

// Whatever the text, no writer passes the page's last slot: the text is cut
// there and the block behind the page stays as it was.
TEST_P(page_end_in_line_modes, no_writer_passes_the_last_slot) {
    const bool long_lines = GetParam() != 0;
    page p(long_lines);
    std::memset(&p.work->access, 0x5A, sizeof p.work->access);
    p.b.line = p.slot(page_lines - 1);
    p.b.lines_used = page_lines;
    p.b.name_col = 22;
    std::string text(400, 'A');
    char *pos = put_ascii_text(p.b, p.b.line + 22, text.c_str());
    EXPECT_EQ(p.b.lines_used, page_lines);
    EXPECT_LE(pos - p.b.line, p.b.last_col + 1);
    EXPECT_FALSE(start_next_line(p.b));
    EXPECT_EQ(break_line(p.b, pos, 0), pos) << "no move on a full page";
    put_period(p.b, pos);
    EXPECT_EQ(p.b.line, p.slot(page_lines - 1));
    EXPECT_EQ(p.slot(page_lines - 1)[p.b.last_col], '.') << "the period takes the last text column";
    if (long_lines) {
        EXPECT_EQ(p.b.line_end[page_lines - 1], p.b.last_col + 1);
    }
    const auto *guard = reinterpret_cast<const unsigned char *>(&p.work->access);
    for (size_t i = 0; i < sizeof p.work->access; ++i) ASSERT_EQ(guard[i], 0x5A) << "byte " << i << " behind the page";
}

}  // namespace
}  // namespace format_test
