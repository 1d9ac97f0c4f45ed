// Item entries through frreccr: the columns of picture, OCCURS and period in
// both layouts and both line modes, pictures, national pairs.
#include <gtest/gtest.h>

#include "format/item_entry.h"
#include "format/line.h"
#include "format_page.h"
#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace generate_test {
namespace {

using sd::item;

class item_entry : public form_test {
protected:
    // A control block with no options from an earlier pass of a loop.
    void fresh_control_block() {
        ctl = {};
        ctl.form_path = "ORDER";
        ctl.code_set = RECCR_UTF8_BE;
        ctl.line_out = out;
    }
};

// The item's identifier is its six bytes up to the first NUL or space; the
// bytes of the item record after them are never part of it.
TEST_F(item_entry, identifier_ends_at_its_sixth_byte_a_nul_or_a_space) {
    struct row { const char *what; const char bytes[8]; const char *name; };
    const row rows[] = {
        {"six bytes, then more of the record", {'A', 'B', 'C', 'D', 'E', 'F', 'X', 'Y'}, "ABCDEF"},
        {"a space ends it", {'A', 'B', ' ', 'C', 'D', 'E', 'X', 'Y'}, "AB"},
        {"a NUL ends it", {'A', 'B', 'C', '\0', 'D', 'E', 'X', 'Y'}, "ABC"},
        {"one byte", {'Q', '\0', 'R', 'S', 'T', 'U', 'X', 'Y'}, "Q"},
    };
    for (const row &r : rows) {
        sd::reset();
        fresh_control_block();
        sd::scripted_item it = item(1, sd::alphanumeric, 2);
        std::memcpy(&it.info, r.bytes, sizeof r.bytes);
        form.items = {it};
        std::vector<std::string> lines = item_lines();
        ASSERT_EQ(lines.size(), 1u) << r.what;
        EXPECT_EQ(lines[0], fixed({{12, "02"}, {16, r.name}, {32, "PIC"}, {36, "X(2)."}})) << r.what;
        close();
    }
}

// Short-name layout at level 2: PIC at 32, picture at 36, OCCURS at 60.
TEST_F(item_entry, short_layout_columns) {
    form.items = {item(1, sd::alphanumeric, 10, "CUSTNO"),
                  item(1, sd::numeric, 7, "AMOUNT").is_signed().decimals(2),
                  item(1, sd::alphanumeric, 4, "CODE").occurs(12),
                  item(1, sd::group, 0, "GRUP"),
                  item(1, sd::alphanumeric, 1, "BIG").occurs(65535)};
    std::vector<std::string> expected = {
        fixed({{12, "02"}, {16, "CUSTNO"}, {32, "PIC"}, {36, "X(10)."}}),
        fixed({{12, "02"}, {16, "AMOUNT"}, {32, "PIC"}, {36, "S9(5)V9(2)."}}),
        fixed({{12, "02"}, {16, "CODE"}, {32, "PIC"}, {36, "X(4)"}, {60, "OCCURS"}, {67, "12."}}),
        fixed({{12, "02"}, {16, "GRUP."}}),
        fixed({{12, "02"}, {16, "BIG"}, {32, "PIC"}, {36, "X(1)"}, {60, "OCCURS"}, {67, "65535."}}),
    };
    EXPECT_EQ(item_lines(), expected);
}

class item_entry_in_line_modes : public in_both_line_modes<item_entry> {};
INSTANTIATE_IN_BOTH_LINE_MODES(item_entry_in_line_modes);

// Long-name layout (form names, or any prefix): PIC at 25, picture at 29.
TEST_P(item_entry_in_line_modes, long_layout_columns) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    form.items = {item(1, sd::alphanumeric, 10).name(sd::plain_single("CUSTNO")),
                  item(1, sd::alphanumeric, 4).name(sd::plain_single("CODE")).occurs(12),
                  item(1, sd::group, 0).name(sd::plain_single("GRUP"))};
    fresh_control_block();
    ctl.national_names = 1;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    std::vector<std::string> expected = {
        make({{12, "02"}, {16, "CUSTNO"}, {25, "PIC"}, {29, "X(10)."}}),
        make({{12, "02"}, {16, "CODE"}, {25, "PIC"}, {29, "X(4)"}, {60, "OCCURS"}, {67, "12."}}),
        make({{12, "02"}, {16, "GRUP."}}),
    };
    EXPECT_EQ(item_lines(), expected) << "long_lines " << int(long_lines);
    close();
}

TEST_F(item_entry, pictures) {
    struct row { const char *what; uint8_t data_class; uint16_t length; uint8_t decimals; bool is_signed; const char *clause; };
    const row rows[] = {
        {"signed with scale", sd::numeric, 7, 2, true, "S9(5)V9(2)."},
        {"unsigned integer", sd::numeric, 5, 0, false, "9(5)."},
        {"no integer part", sd::numeric, 2, 2, false, "V9(2)."},
        {"signed, no integer part", sd::numeric, 3, 3, true, "SV9(3)."},
        {"fewer digits than scale", sd::numeric, 1, 3, false, "V9(3)."},
        {"no digits at all", sd::numeric, 0, 0, false, "."},
        {"empty alphanumeric", sd::alphanumeric, 0, 0, false, "X(0)."},
        {"empty national", sd::national, 0, 0, false, "N(0)."},
        {"national characters, odd length", sd::national, 21, 0, false, "N(10)."},
    };
    for (const row &r : rows) {
        sd::reset();
        form.items = {item(1, r.data_class, r.length, "F").decimals(r.decimals).is_signed(r.is_signed)};
        std::vector<std::string> expected = {fixed({{12, "02"}, {16, "F"}, {32, "PIC"}, {36, r.clause}})};
        EXPECT_EQ(item_lines(), expected) << r.what;
        close();
    }
}

// The clause moves to the next line when the data-name reaches its column.
TEST_F(item_entry, picture_moves_when_the_name_reaches_its_column) {
    // Long-name layout at level 5: the data-name starts in column 19, so a
    // 5-byte name ends in 23 and a 6-byte one in 24.
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    form.items = {item(1, sd::group, 0).name(sd::plain_single("G1")),
                  item(2, sd::group, 0).name(sd::plain_single("G2")),
                  item(3, sd::group, 0).name(sd::plain_single("G3")),
                  item(4, sd::alphanumeric, 2).name(sd::plain_single("ABCDE")),
                  item(4, sd::alphanumeric, 2).name(sd::plain_single("ABCDEF"))};
    ctl.national_names = 1;
    std::vector<std::string> lines = item_lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], fixed({{15, "05"}, {19, "ABCDE"}, {25, "PIC"}, {29, "X(2)."}}));
    EXPECT_EQ(lines[4], fixed({{15, "05"}, {19, "ABCDEF"}}));
    EXPECT_EQ(lines[5], fixed({{25, "PIC"}, {29, "X(2)."}}));
}

TEST_F(item_entry, short_layout_keeps_the_picture_on_the_line_at_the_deepest_column) {
    // Level 9 and deeper: the data-name starts in column 23 and a 6-byte id
    // ends in 28, short of the picture column.
    form.items = {item(1, sd::group, 0, "A"), item(2, sd::group, 0, "B"), item(3, sd::group, 0, "C"),
                  item(4, sd::group, 0, "D"), item(5, sd::group, 0, "E"), item(6, sd::group, 0, "F"),
                  item(7, sd::group, 0, "G"), item(8, sd::alphanumeric, 3, "ABCDEF")};
    std::vector<std::string> lines = item_lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], fixed({{19, "09"}, {23, "ABCDEF"}, {32, "PIC"}, {36, "X(3)."}}));
}

// A national data-name stands alone on its line in the long-name layout.
TEST_P(item_entry_in_line_modes, national_name_takes_its_own_line) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.name_format = NAME_FORMAT_COUNTED;
    form.items = {item(1, sd::national, 10).name(sd::counted_national(u"顧客")).occurs(3),
                  item(1, sd::group, 0).name(sd::counted_national(u"顧客"))};
    fresh_control_block();
    ctl.national_names = 1;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    std::string name = hex("E9A1A7 E5AEA2");
    std::vector<std::string> expected = {
        make({{12, "02"}, {16, name}}),
        make({{25, "PIC"}, {29, "N(5)"}, {60, "OCCURS"}, {67, "3."}}),
        make({{12, "02"}, {16, name + "."}}),
    };
    EXPECT_EQ(item_lines(), expected) << "long_lines " << int(long_lines);
    close();
}

// The OCCURS clause of a group with a national name goes on the line after
// the name, which holds nothing else, at column 60: however far the name
// reaches on its own line. With split national items the pair's group entry
// is laid out the same way.
TEST_P(item_entry_in_line_modes, occurs_of_a_national_group_follows_on_the_next_line) {
    struct row { int characters; uint8_t split_national; };
    // Three bytes a character from column 16: 14 characters end in column
    // 57, 15 in column 60, 19 in column 72.
    const row rows[] = {{14, 0}, {15, 0}, {19, 0}, {15, 1}};
    const uint8_t long_lines = GetParam();
    for (const row &r : rows) {
        sd::reset();
        form.header.name_format = NAME_FORMAT_COUNTED;
        std::u16string name(static_cast<size_t>(r.characters), u'顧');
        form.items = {r.split_national ? item(1, sd::national, 8).name(sd::counted_national(name)).occurs(4)
                                       : item(1, sd::group, 0).name(sd::counted_national(name)).occurs(4)};
        ctl.national_names = 1;
        ctl.split_national = r.split_national;
        ctl.long_lines = long_lines;
        auto make = long_lines ? long_line : fixed;
        std::string bytes;
        for (int i = 0; i < r.characters; ++i) bytes += hex("E9A1A7");
        std::vector<std::string> expected = {make({{12, "02"}, {16, bytes}}),
                                             make({{60, "OCCURS"}, {67, "4."}})};
        if (r.split_national) {
            expected.push_back(make({{13, "03"}, {17, "FILLER"}}));
            expected.push_back(make({{25, "PIC"}, {29, "N(4)."}}));
        }
        EXPECT_EQ(item_lines(), expected)
            << r.characters << " characters, split " << int(r.split_national) << ", long_lines " << int(long_lines);
        close();
    }
}

// The period of a group whose data-name ends in the last text column
// (column 72, or 250 on long lines) goes to the next line, at the
// data-name's column; on long lines the line left is the whole 250 bytes.
TEST_P(item_entry_in_line_modes, period_past_the_last_column_moves_to_the_name_column) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    // A counted name: the plain layout holds at most 48 bytes. From column
    // 16: 8 + 1 + 48 = 57 bytes end in column 72, and 179 + 1 + 55 = 235
    // bytes in column 250.
    form.header.name_format = NAME_FORMAT_COUNTED;
    const std::string prefix(long_lines ? 179 : 8, 'P');
    const std::string name(long_lines ? 55 : 48, 'N');
    form.items = {item(1, sd::group, 0).name(sd::counted_single(name))};
    fresh_control_block();
    ctl.long_lines = long_lines;
    ctl.national_names = 1;
    ctl.prefix_len = static_cast<uint16_t>(prefix.size());
    ctl.prefix = prefix.c_str();
    auto make = long_lines ? long_line : fixed;
    std::vector<std::string> expected = {make({{12, "02"}, {16, prefix + "-" + name}}), make({{16, "."}})};
    EXPECT_EQ(item_lines(), expected);
}

// OCCURS is placed at column 60 only when the line has room for it there; a
// data-name that reaches column 60, or ends in column 59, sends it to the
// next line.
TEST_F(item_entry, occurs_moves_when_the_name_reaches_its_column) {
    struct row { int name_length; bool moves; };
    const row rows[] = {{43, false}, {44, true}, {48, true}};
    for (const row &r : rows) {
        sd::reset();
        form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
        std::string name(static_cast<size_t>(r.name_length), 'N');
        form.items = {item(1, sd::group, 0).name(sd::plain_single(name)).occurs(7)};
        ctl.national_names = 1;
        std::vector<std::string> expected;
        // From column 16, a name of 43 bytes ends in column 58, 44 in 59.
        if (r.moves) {
            expected = {fixed({{12, "02"}, {16, name}}), fixed({{60, "OCCURS"}, {67, "7."}})};
        } else {
            expected = {fixed({{12, "02"}, {16, name}, {60, "OCCURS"}, {67, "7."}})};
        }
        EXPECT_EQ(item_lines(), expected) << r.name_length;
        close();
    }
}

// A national item asked to be split: a group with the name and the OCCURS
// count, and a FILLER child with the picture.
TEST_P(item_entry_in_line_modes, national_pair) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.items = {item(1, sd::national, 10, "KANA").occurs(2), item(1, sd::alphanumeric, 1, "NEXT")};
    fresh_control_block();
    ctl.split_national = 1;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    std::vector<std::string> expected = {
        make({{12, "02"}, {16, "KANA"}, {60, "OCCURS"}, {67, "2."}}),
        make({{13, "03"}, {17, "FILLER"}, {32, "PIC"}, {36, "N(5)."}}),
        make({{12, "02"}, {16, "NEXT"}, {32, "PIC"}, {36, "X(1)."}}),
    };
    EXPECT_EQ(item_lines(), expected) << "long_lines " << int(long_lines);
    close();
}

// Under form names the FILLER child of a national name's pair also has its
// picture on a line of its own.
TEST_F(item_entry, national_pair_of_a_national_name) {
    form.header.name_format = NAME_FORMAT_COUNTED;
    form.items = {item(1, sd::national, 10).name(sd::counted_national(u"顧客"))};
    ctl.national_names = 1;
    ctl.split_national = 1;
    std::vector<std::string> expected = {
        fixed({{12, "02"}, {16, hex("E9A1A7 E5AEA2") + "."}}),
        fixed({{13, "03"}, {17, "FILLER"}}),
        fixed({{25, "PIC"}, {29, "N(5)."}}),
    };
    EXPECT_EQ(item_lines(), expected);
}

// Short-name layout: a data-name ending in column 30 keeps the picture on
// its line; one ending in column 31 sends it to column 32 of the next line.
TEST(emit_item_entry_direct, short_layout_picture_column) {
    struct row { const char *name; bool moves; };
    // Level 2: the data-name starts in column 16.
    const row rows[] = {{"ABCDEFGHIJKLMNO", false}, {"ABCDEFGHIJKLMNOP", true}};
    for (const row &r : rows) {
        format_test::page p;
        p.b.level = 2;
        p.b.pic_class = travolen::picture_class::alphanumeric;
        p.b.digits = 3;
        std::strcpy(p.b.ascii_name, r.name);
        p.ready();
        EXPECT_EQ(travolen::emit_item_entry(&p.ctl), r.moves ? 2 : 1) << r.name;
        if (r.moves) {
            EXPECT_EQ(p.line(0), fixed({{12, "02"}, {16, r.name}})) << r.name;
            EXPECT_EQ(p.line(1), fixed({{32, "PIC"}, {36, "X(3)."}})) << r.name;
        } else {
            EXPECT_EQ(p.line(0), fixed({{12, "02"}, {16, r.name}, {32, "PIC"}, {36, "X(3)."}})) << r.name;
        }
    }
}

class full_page_in_line_modes : public in_both_line_modes<> {};
INSTANTIATE_IN_BOTH_LINE_MODES(full_page_in_line_modes);

// On the last line of a full page a national data-name that stands alone
// keeps its line: the picture overwrites the name's end from its column,
// and the start of the name stays.
TEST_P(full_page_in_line_modes, clauses_of_a_lone_national_name_overwrite_its_end) {
    const bool long_lines = GetParam() != 0;
    format_test::page p(long_lines);
    std::memset(p.slot(travolen::page_lines - 1), '#', static_cast<size_t>(p.width()));
    p.ctl.national_names = 1;
    p.b.level = 2;
    p.b.pic_class = travolen::picture_class::alphanumeric;
    p.b.digits = 3;
    p.b.name_kind = travolen::form_name_kind::national;
    std::strcpy(p.b.ascii_name, "X");
    // Six characters of three bytes from column 16 reach column 33; PIC
    // stands at column 25.
    std::strcpy(p.b.national_name, "\xE9\xA1\xA7\xE5\xAE\xA2\xE9\xA1\xA7\xE5\xAE\xA2\xE9\xA1\xA7\xE5\xAE\xA2");
    p.ready();
    travolen::start_line(p.b, travolen::page_lines - 1, p.slot(travolen::page_lines - 1));
    p.b.lines_used = travolen::page_lines;
    EXPECT_EQ(travolen::emit_item_entry(&p.ctl), travolen::page_lines);
    auto make = long_lines ? long_line : fixed;
    EXPECT_EQ(p.line(travolen::page_lines - 1), make({{12, "02"}, {16, hex("E9A1A7 E5AEA2 E9A1A7")}, {25, "PIC X(3)."}}));
}

class national_pair_in_line_modes : public in_both_line_modes<> {};
INSTANTIATE_IN_BOTH_LINE_MODES(national_pair_in_line_modes);

// The pair returns the page bytes of both entries.
TEST_P(national_pair_in_line_modes, returns_both_entries) {
    const bool long_lines = GetParam() != 0;
    format_test::page p(long_lines);
    p.ctl.split_national = 1;
    p.b.level = 2;
    p.b.item_state = travolen::item_status::pending;
    p.b.pic_class = travolen::picture_class::national;
    p.b.digits = 5;
    std::strcpy(p.b.ascii_name, "KANA");
    p.ready();
    EXPECT_EQ(travolen::emit_item_entry(&p.ctl), 2);
    EXPECT_EQ(p.b.level, 2);
    EXPECT_EQ(p.b.item_state, travolen::item_status::used);
}

}  // namespace
}  // namespace generate_test
