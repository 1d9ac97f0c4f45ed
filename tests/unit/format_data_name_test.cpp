// Data-names: continuation at the last column, national character units,
// full-width spaces, and the prefix kind check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "format/data_name.h"
#include "format/line.h"
#include "format_page.h"
#include "support/form_fixture.h"

namespace format_test {
namespace {

using generate_test::hex;

// Writes national text from a column of the first fixed line, with the
// data-name starting at column 23.
struct national_case {
    // The label that each failed check prints, since all rows run in one loop.
    const char *what;
    uint8_t code_set;
    // Counted from 1, like the columns of the printed line. String offsets in the checks are one
    // less, so column 71 is offset 70 of the expected line.
    int start_column;
    std::string text;
    bool moves;  // the last character goes to the next line
};

// A character stays only if its last byte falls in column 72 or before. Two bytes from column 71
// end in 72 and stay; from 72 they would end in 73, so the whole character moves. By the same sum,
// three bytes may start no later than 70 and four no later than 69.
TEST(put_national_text, never_splits_a_character_at_the_last_column) {
    const national_case rows[] = {
        {"Shift_JIS at 71 stays", RECCR_SHIFT_JIS, 71, hex("8CDA"), false},
        {"Shift_JIS at 72 moves", RECCR_SHIFT_JIS, 72, hex("8CDA"), true},
        {"EUC-JP two bytes at 71 stay", RECCR_EUC_JP, 71, hex("B4C1"), false},
        {"EUC-JP single shift 3 at 70 stays", RECCR_EUC_JP, 70, hex("8FB0A1"), false},
        {"EUC-JP single shift 3 at 71 moves", RECCR_EUC_JP, 71, hex("8FB0A1"), true},
        {"UTF-8 at 70 stays", RECCR_UTF8_BE, 70, hex("E9A1A7"), false},
        {"UTF-8 at 71 moves", RECCR_UTF8_LE, 71, hex("E9A1A7"), true},
        {"UTF-8 four bytes at 69 stay", RECCR_UTF8_BE, 69, hex("F0A0AE9F"), false},
        {"UTF-8 four bytes at 70 move", RECCR_UTF8_BE, 70, hex("F0A0AE9F"), true},
    };
    for (const national_case &r : rows) {
        page p;
        // An offset counted from 0, so 22 is column 23. A character that moves resumes there, not
        // at the column where the text started.
        p.b.name_col = 22;
        char *pos = put_national_text(p.b, p.at(r.start_column), r.text.c_str(), r.code_set);
        std::string first(80, ' '), second(80, ' ');
        if (r.moves) {
            // Offset 6 is column 7, the indicator column of fixed-format COBOL, where a hyphen
            // marks a continued line.
            second[6] = '-';
            second.replace(22, r.text.size(), r.text);
            EXPECT_EQ(p.lines(), 2) << r.what;
            EXPECT_EQ(p.line(1), second) << r.what;
            // The returned position is just past the last byte on the new line: two moved bytes
            // take columns 23 and 24, which gives column 25.
            EXPECT_EQ(pos, p.at(23 + static_cast<int>(r.text.size()), 1)) << r.what;
        } else {
            first.replace(static_cast<size_t>(r.start_column - 1), r.text.size(), r.text);
            EXPECT_EQ(p.lines(), 1) << r.what;
            EXPECT_EQ(pos, p.at(r.start_column + static_cast<int>(r.text.size()))) << r.what;
        }
        // After a move the expected first line is still 80 blanks, so a lead byte left behind in
        // column 72 would fail here.
        EXPECT_EQ(p.line(0), first) << r.what;
    }
}

// The space to drop depends on the code set: 8140, A1A1 or E38080. The whole character has to be
// compared, because E38085 differs from the UTF-8 space only in its last byte and must be kept.
TEST(put_national_text, drops_full_width_spaces_and_ends_at_a_single_byte_space_or_cut_character) {
    struct row { const char *what; uint8_t code_set; std::string text; std::string written; };
    const row rows[] = {
        {"Shift_JIS space between kanji", RECCR_SHIFT_JIS, hex("8CDA 8140 8B71"), hex("8CDA 8B71")},
        {"EUC-JP space", RECCR_EUC_JP, hex("A1A1 B4C1 A1A1"), hex("B4C1")},
        {"UTF-8 space dropped, iteration mark kept", RECCR_UTF8_BE, hex("E38080 E38085 E9A1A7"), hex("E38085 E9A1A7")},
        {"single-byte space ends the text", RECCR_SHIFT_JIS, hex("8CDA 20 8B71"), hex("8CDA")},
        {"Shift_JIS character cut by its NUL", RECCR_SHIFT_JIS, hex("8CDA 8B"), hex("8CDA")},
        {"UTF-8 character cut by its NUL", RECCR_UTF8_BE, hex("E9A1A7 E5AE"), hex("E9A1A7")},
        {"EUC-JP single shift 3 cut by its NUL", RECCR_EUC_JP, hex("B4C1 8FB0"), hex("B4C1")},
    };
    for (const row &r : rows) {
        page p;
        p.b.name_col = 18;
        // The text is followed by a NUL and then bytes that must never be read.
        char source[32];
        // A writer that took the lead byte 8B together with the NUL as one character would step
        // over the end of the text and run into these Z bytes.
        std::memset(source, 'Z', sizeof source);
        std::memcpy(source, r.text.data(), r.text.size());
        source[r.text.size()] = '\0';
        char *pos = put_national_text(p.b, p.at(19), source, r.code_set);
        std::string expected(80, ' ');
        expected.replace(18, r.written.size(), r.written);
        EXPECT_EQ(p.line(0), expected) << r.what;
        // The position advances by the bytes written, not those read. The first row reads six
        // bytes but writes four, so it ends at column 23.
        EXPECT_EQ(pos, p.at(19 + static_cast<int>(r.written.size()))) << r.what;
    }
}

// Columns 23 to 72 hold 50 bytes, so 50 is the longest name that stays on one line and 51 the
// shortest that continues.
TEST(put_ascii_text, continues_after_column_72_at_the_name_column) {
    for (int length : {50, 51}) {
        page p;
        p.b.name_col = 22;
        std::string name(static_cast<size_t>(length), 'N');
        // A distinct last byte shows which byte was carried over, and that none was lost or
        // written twice.
        name.back() = 'L';
        char *pos = put_ascii_text(p.b, p.at(23), name.c_str());
        std::string first(80, ' ');
        first.replace(22, 50, name.substr(0, 50));
        EXPECT_EQ(p.line(0), first) << length;
        if (length == 50) {
            EXPECT_EQ(p.lines(), 1);
            // A name that exactly fills the line leaves the position at column 73 with no new line
            // opened; the move waits until there is another byte to write.
            EXPECT_EQ(pos, p.at(73));
        } else {
            EXPECT_EQ(p.lines(), 2);
            std::string second(80, ' ');
            second[6] = '-';
            second[22] = 'L';
            EXPECT_EQ(p.line(1), second);
        }
    }
}

TEST(put_ascii_text, long_lines_end_at_offset_249_with_their_nul) {
    page p(true);
    p.b.name_col = 11;
    // The name has 242 bytes. The first line takes 239 of them, which leaves one A and the BC for
    // offsets 11 to 13 of the second, so the position ends at offset 14.
    std::string name(240, 'A');
    name += "BC";
    char *pos = put_ascii_text(p.b, p.slot(0) + 11, name.c_str());
    // Offsets 11..249 take 239 bytes; the rest goes on the next line.
    EXPECT_EQ(p.line(0), std::string(11, ' ') + std::string(239, 'A'));
    EXPECT_EQ(std::string(p.slot(1), 14), std::string(6, ' ') + "-    " + "ABC");
    EXPECT_EQ(pos, p.slot(1) + 14);
}

// The kind check of the prefix: cases of kind and option.
TEST(put_data_name, reports_a_prefix_of_the_other_kind) {
    struct row { const char *what; uint8_t national_names; travolen::form_name_kind name_kind; uint8_t prefix_national; uint16_t prefix_len; uint8_t prefix_after; bool mismatch; };
    constexpr auto J = travolen::form_name_kind::national;
    constexpr auto A = travolen::form_name_kind::single_byte;
    constexpr auto none = travolen::form_name_kind::none;
    // The name counts as national only if national_names is set and name_kind is national. The
    // third row has a national name_kind but national_names 0, so its national prefix is a
    // mismatch. A prefix length of 0 skips the check, and so does a nameless record under form
    // names.
    const row rows[] = {
        {"national name, single-byte prefix", 1, J, 0, 2, 0, true},
        {"single-byte form name, national prefix", 1, A, 1, 3, 0, true},
        {"no form names, national prefix", 0, J, 1, 3, 0, true},
        {"no form names, single-byte prefix", 0, J, 0, 2, 0, false},
        {"nameless record, national prefix", 1, none, 1, 3, 0, false},
        {"national name, national prefix", 1, J, 1, 3, 0, false},
        {"no prefix, no check", 0, J, 1, 0, 0, false},
        {"prefix placed nowhere still checked", 0, A, 1, 3, 2, true},
    };
    for (const row &r : rows) {
        page p;
        p.ctl.national_names = r.national_names;
        p.ctl.prefix_national = r.prefix_national;
        p.ctl.prefix_len = r.prefix_len;
        p.ctl.prefix_after = r.prefix_after;
        p.b.name_kind = r.name_kind;
        std::strcpy(p.b.ascii_name, "CUSTNO");
        // The bytes are the same as in ascii_name, so the outcome rests on the kind fields and not
        // on what the name contains.
        std::strcpy(p.b.national_name, "CUSTNO");
        std::strcpy(p.b.prefix_text, r.prefix_national ? "\xE4\xBD\x8F" : "WS");
        // The fields are filled in before ready(), and put_data_name comes last; the tests below
        // keep this order.
        p.ready();
        put_data_name(&p.ctl, p.at(19), p.b);
        // A mismatch is read from status and detail in the control block; the returned position is
        // not looked at here.
        EXPECT_EQ(p.ctl.status, r.mismatch ? -1 : 0) << r.what;
        EXPECT_EQ(p.ctl.detail, r.mismatch ? RECCR_PREFIX_KIND : 0) << r.what;
    }
}

TEST(put_data_name, places_no_prefix_for_an_unknown_placement) {
    page p;
    p.ctl.prefix_len = 2;
    p.ctl.prefix_after = 2;
    std::strcpy(p.b.ascii_name, "CUSTNO");
    std::strcpy(p.b.prefix_text, "WS");
    p.ready();
    char *pos = put_data_name(&p.ctl, p.at(19), p.b);
    // The hyphen that would join prefix and name has to be absent too. The name alone fills
    // columns 19 to 24.
    EXPECT_EQ(p.line(0), generate_test::fixed({{19, "CUSTNO"}}));
    EXPECT_EQ(pos, p.at(25));
}

// A single-byte prefix is written at its real length, not prefix_len, and is
// continued like the name when it passes the last column.
TEST(put_data_name, writes_the_prefix_at_its_real_length_and_continues_it) {
    page p;
    p.ctl.prefix_len = 10;  // the prefix text ended early, at a space
    std::strcpy(p.b.prefix_text, "WS");
    std::strcpy(p.b.ascii_name, "CUSTNO");
    p.ready();
    put_data_name(&p.ctl, p.at(19), p.b);
    // WS takes columns 19 and 20, so the hyphen stands in 21. Going by prefix_len, it would stand
    // in column 29.
    EXPECT_EQ(p.line(0), generate_test::fixed({{19, "WS-CUSTNO"}}));

    // A prefix text that is empty adds no hyphen either.
    page e;
    // The length stays nonzero, so it is the empty text itself that must suppress the hyphen.
    e.ctl.prefix_len = 2;
    e.b.prefix_text[0] = '\0';
    std::strcpy(e.b.ascii_name, "CUSTNO");
    e.ready();
    put_data_name(&e.ctl, e.at(19), e.b);
    EXPECT_EQ(e.line(0), generate_test::fixed({{19, "CUSTNO"}}));

    page q;
    q.ctl.prefix_len = 60;
    std::string prefix(60, 'P');
    std::strcpy(q.b.prefix_text, prefix.c_str());
    std::strcpy(q.b.ascii_name, "CUSTNO");
    q.ready();
    // No name_col is set in this test, yet the continuation is expected in column 23, the column
    // this call starts from.
    put_data_name(&q.ctl, q.at(23), q.b);
    EXPECT_EQ(q.line(0), generate_test::fixed({{23, std::string(50, 'P')}}));
    // Fifty of the 60 prefix bytes fill columns 23 to 72. The other ten take 23 to 32 here,
    // followed by the joining hyphen in 33 and the name in 34 to 39. The hyphen in column 7 is the
    // continuation mark and not part of the name.
    EXPECT_EQ(q.line(1), generate_test::fixed({{7, "-"}, {23, std::string(10, 'P') + "-CUSTNO"}}));
}

}  // namespace
}  // namespace format_test
