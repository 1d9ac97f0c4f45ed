// Attribute entries and OCCURS wrappers through frreccr.
#include <gtest/gtest.h>

#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace generate_test {
namespace {

using sd::item;

// Fixture whose constructor turns on attribute bytes in the form header and asks for named entries
// in the control block. A test that calls sd::reset() must set the header fields again, while ctl
// keeps its values, so attr_names stays 1 unless the test changes it.
class attribute_entry : public form_test {
protected:
    attribute_entry() {
        form.header.attr_flags = HEADER_ATTR_PRESENT;
        ctl.attr_names = 1;
    }
};

// TEST_P cases on this class run once per line mode and read the mode from GetParam(). TEST_F
// cases stay on attribute_entry and run once.
class attribute_entry_in_line_modes : public in_both_line_modes<attribute_entry> {};
INSTANTIATE_IN_BOTH_LINE_MODES(attribute_entry_in_line_modes);

// The raw level 1 item becomes level 02 in column 12, because the record entry takes 01. The
// expected lists start at 02, since item_lines leaves the record entry out. The attribute entries
// carry their clause from column 53, the item its own from column 32.
TEST_P(attribute_entry_in_line_modes, named_entries_ahead_of_the_item) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    form.items = {item(1, sd::alphanumeric, 10, "CUSTNO")};
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    // On long lines each entry ends right after its period.
    std::vector<std::string> expected = {
        make({{12, "02"}, {16, "CUSTNO-MODE"}, {53, "PIC"}, {57, "X."}}),
        make({{12, "02"}, {16, "CUSTNO-OPTION"}, {53, "PIC"}, {57, "X."}}),
        make({{12, "02"}, {16, "CUSTNO-COLOR"}, {53, "PIC"}, {57, "X."}}),
        make({{12, "02"}, {16, "CUSTNO"}, {32, "PIC"}, {36, "X(10)."}}),
    };
    EXPECT_EQ(item_lines(), expected) << "long_lines " << int(long_lines);
    close();
}

TEST_P(attribute_entry_in_line_modes, filler_entries_of_three_and_five_bytes) {
    struct row { uint8_t attr_flags; uint8_t attr_names; const char *clause; };
    // Flags 0x08 with attr_names 0 give one three-byte FILLER. Flags 0x0a give five bytes with
    // attr_names 0 and 1 alike, so asking for names has no effect on the five-byte form.
    const row rows[] = {{0x08, 0, "X(3)."}, {0x0a, 1, "X(5)."}, {0x0a, 0, "X(5)."}};
    const uint8_t long_lines = GetParam();
    for (const row &r : rows) {
        sd::reset();
        form.header.attr_flags = r.attr_flags;
        form.items = {item(1, sd::numeric, 3, "QTY")};
        ctl.attr_names = r.attr_names;
        ctl.long_lines = long_lines;
        auto make = long_lines ? long_line : fixed;
        std::vector<std::string> expected = {
            make({{12, "02"}, {16, "FILLER"}, {53, "PIC"}, {57, r.clause}}),
            make({{12, "02"}, {16, "QTY"}, {32, "PIC"}, {36, "9(3)."}}),
        };
        EXPECT_EQ(item_lines(), expected) << int(r.attr_flags) << " long_lines " << int(long_lines);
        // The form has to be closed before the next row resets the script and converts again.
        close();
    }
}

// The national suffixes of each code set follow a national name.
TEST_F(attribute_entry, national_suffixes_of_each_code_set) {
    struct row { uint8_t code_set; std::string name; std::string mode, option, color; };
    const row rows[] = {
        {RECCR_EUC_JP, hex("B4C1"), hex("A1DD C9BD BCA8"), hex("A1DD B6AF C4B4"), hex("A1DD BFA7")},
        {RECCR_SHIFT_JIS, hex("8ABF"), hex("817C 955C 8EA6"), hex("817C 8BAD 92B2"), hex("817C 9046")},
        {RECCR_UTF8_BE, hex("E6BCA2"), hex("EFBC8D E8A1A8 E7A4BA"), hex("EFBC8D E5BCB7 E8AABF"), hex("EFBC8D E889B2")},
        {RECCR_UTF8_LE, hex("E6BCA2"), hex("EFBC8D E8A1A8 E7A4BA"), hex("EFBC8D E5BCB7 E8AABF"), hex("EFBC8D E889B2")},
    };
    for (const row &r : rows) {
        // The reset drops the previous row's items and header, so the attribute flags and the name
        // format are set anew for each code set.
        sd::reset();
        form.header.attr_flags = HEADER_ATTR_PRESENT;
        form.header.name_format = NAME_FORMAT_COUNTED;
        // The name 漢: UTF-16 for every code set but 4, where the services
        // deliver Shift_JIS.
        form.items = {item(1, sd::alphanumeric, 1, "K")
                          .name(r.code_set == RECCR_SHIFT_JIS ? hex("02 00 8ABF") : sd::counted_national(u"漢"))};
        ctl.code_set = r.code_set;
        ctl.national_names = 1;
        std::vector<std::string> lines = item_lines();
        // Five lines come from one item: three attribute entries, the item's name alone, and its
        // clause on a line of its own. The assertion must stop the test here, because the indexing
        // below would otherwise run past the end.
        ASSERT_EQ(lines.size(), 5u) << int(r.code_set);
        EXPECT_EQ(lines[0], fixed({{12, "02"}, {16, r.name + r.mode}, {53, "PIC"}, {57, "X."}})) << int(r.code_set);
        EXPECT_EQ(lines[1], fixed({{12, "02"}, {16, r.name + r.option}, {53, "PIC"}, {57, "X."}})) << int(r.code_set);
        EXPECT_EQ(lines[2], fixed({{12, "02"}, {16, r.name + r.color}, {53, "PIC"}, {57, "X."}})) << int(r.code_set);
        // The item's own line has no period, as the entry goes on with PIC in column 25 of the
        // next line. The attribute entries above keep name and clause together.
        EXPECT_EQ(lines[3], fixed({{12, "02"}, {16, r.name}})) << int(r.code_set);
        EXPECT_EQ(lines[4], fixed({{25, "PIC"}, {29, "X(1)."}})) << int(r.code_set);
        close();
    }
}

TEST_F(attribute_entry, code_set_without_national_text_gives_no_suffix) {
    // With code set 7 the name arrives as UTF-8 and is written in two-byte
    // units; no national suffix follows it.
    form.header.name_format = NAME_FORMAT_COUNTED;
    // Two characters make six bytes in UTF-8, which divide evenly into three two-byte units; a
    // single one would leave an odd byte.
    form.items = {item(1, sd::alphanumeric, 1, "K").name(sd::counted_national(u"漢漢"))};
    ctl.code_set = 7;
    ctl.national_names = 1;
    std::vector<std::string> lines = item_lines();
    ASSERT_EQ(lines.size(), 5u);
    // Without a suffix the three attribute entries are identical, so one expected line serves for
    // all of them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], fixed({{12, "02"}, {16, hex("E6BCA2 E6BCA2")}, {53, "PIC"}, {57, "X."}})) << i;
}

// The clause stays behind a data-name that ends in column 51 and moves to
// the next line when the data-name reaches column 52. On long lines the line
// left ends right after the data-name, and the clause's line after its period.
TEST_P(attribute_entry_in_line_modes, clause_moves_when_the_name_reaches_column_52) {
    // A data-name ending in column 51 leaves column 52 blank before PIC in column 53. One byte
    // more would join the name to the clause: 16 + 32 + 5 - 1 = 52.
    struct row { int name_length; bool moves; };
    // From column 16: a name of 31 bytes and "-MODE" end in column 51.
    const row rows[] = {{31, false}, {32, true}};
    const uint8_t long_lines = GetParam();
    for (const row &r : rows) {
        sd::reset();
        form.header.attr_flags = HEADER_ATTR_PRESENT;
        form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
        std::string name(static_cast<size_t>(r.name_length), 'N');
        // With national_names set and a single-byte name in the form, the long name is written and
        // the id "ID" is not.
        form.items = {item(1, sd::alphanumeric, 1, "ID").name(sd::plain_single(name))};
        ctl.national_names = 1;
        ctl.long_lines = long_lines;
        auto make = long_lines ? long_line : fixed;
        std::vector<std::string> lines = item_lines();
        // Just the -MODE entry is checked. The longer suffixes pass column 51 even with the
        // 31-byte name: -COLOR ends in column 52 and -OPTION in 53.
        ASSERT_GE(lines.size(), 2u);
        if (r.moves) {
            EXPECT_EQ(lines[0], make({{12, "02"}, {16, name + "-MODE"}})) << r.name_length << " " << int(long_lines);
            EXPECT_EQ(lines[1], make({{53, "PIC"}, {57, "X."}})) << r.name_length << " " << int(long_lines);
        } else {
            EXPECT_EQ(lines[0], make({{12, "02"}, {16, name + "-MODE"}, {53, "PIC"}, {57, "X."}}))
                << r.name_length << " " << int(long_lines);
        }
        close();
    }
}

// A repeating item with attribute entries is wrapped in a FILLER group that
// carries the count; the walk comes back to the item's level afterwards.
TEST_P(attribute_entry_in_line_modes, occurs_wrapper_around_attributes_and_item) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    form.items = {item(1, sd::group, 0, "GRP"), item(2, sd::alphanumeric, 2, "CODE").occurs(5),
                  item(2, sd::alphanumeric, 1, "NEXT"), item(1, sd::alphanumeric, 1, "LAST").occurs(1)};
    // This overrides the fixture's 1, so each elementary item gets a single FILLER X(3) in place
    // of three named entries.
    ctl.attr_names = 0;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    std::vector<std::string> expected = {
        make({{12, "02"}, {16, "GRP."}}),
        make({{13, "03"}, {17, "FILLER"}, {60, "OCCURS"}, {67, "5."}}),
        make({{14, "04"}, {18, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        make({{14, "04"}, {18, "CODE"}, {32, "PIC"}, {36, "X(2)."}}),
        make({{13, "03"}, {17, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        make({{13, "03"}, {17, "NEXT"}, {32, "PIC"}, {36, "X(1)."}}),
        make({{12, "02"}, {16, "FILLER"}, {60, "OCCURS"}, {67, "1."}}),
        make({{13, "03"}, {17, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        make({{13, "03"}, {17, "LAST"}, {32, "PIC"}, {36, "X(1)."}}),
    };
    EXPECT_EQ(item_lines(), expected) << "long_lines " << int(long_lines);
    close();
}

// The count stands on the wrapper alone, so the three attribute bytes repeat together with CODE,
// and CODE itself has no OCCURS.
TEST_F(attribute_entry, named_entries_inside_a_wrapper) {
    form.items = {item(1, sd::alphanumeric, 3, "CODE").occurs(5)};
    std::vector<std::string> expected = {
        fixed({{12, "02"}, {16, "FILLER"}, {60, "OCCURS"}, {67, "5."}}),
        fixed({{13, "03"}, {17, "CODE-MODE"}, {53, "PIC"}, {57, "X."}}),
        fixed({{13, "03"}, {17, "CODE-OPTION"}, {53, "PIC"}, {57, "X."}}),
        fixed({{13, "03"}, {17, "CODE-COLOR"}, {53, "PIC"}, {57, "X."}}),
        fixed({{13, "03"}, {17, "CODE"}, {32, "PIC"}, {36, "X(3)."}}),
    };
    EXPECT_EQ(item_lines(), expected);
}

// Repeating items without attribute entries keep their count; groups and
// FILLER items never get named attribute entries.
TEST_F(attribute_entry, plans_by_item_kind) {
    form.items = {item(1, sd::alphanumeric, 2, "CODE").occurs(5), item(1, sd::group, 0, "GRP").occurs(2),
                  item(2, sd::filler, 4, "XX")};
    // With the entries suppressed there is nothing to keep together with CODE, so OCCURS stays on
    // its own line behind the picture and no level is added.
    form.header.attr_flags = HEADER_ATTR_SUPPRESSED | HEADER_ATTR_PRESENT;  // attribute bytes, but none written
    std::vector<std::string> suppressed = {
        fixed({{12, "02"}, {16, "CODE"}, {32, "PIC"}, {36, "X(2)"}, {60, "OCCURS"}, {67, "5."}}),
        fixed({{12, "02"}, {16, "GRP"}, {60, "OCCURS"}, {67, "2."}}),
        fixed({{13, "03"}, {17, "FILLER"}, {32, "PIC"}, {36, "X(4)."}}),
    };
    EXPECT_EQ(item_lines(), suppressed);
    close();

    // The second conversion starts from an empty script. attr_names is still 1, which shows that
    // the FILLER item gets X(3) even when names are asked for.
    sd::reset();
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    // The group has no attribute entry of its own, so it carries its count without a wrapper and
    // its child stays at level 03.
    form.items = {item(1, sd::group, 0, "GRP").occurs(2), item(2, sd::filler, 4, "XX")};
    std::vector<std::string> planned = {
        fixed({{12, "02"}, {16, "GRP"}, {60, "OCCURS"}, {67, "2."}}),
        fixed({{13, "03"}, {17, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        fixed({{13, "03"}, {17, "FILLER"}, {32, "PIC"}, {36, "X(4)."}}),
    };
    EXPECT_EQ(item_lines(), planned);
}

}  // namespace
}  // namespace generate_test
