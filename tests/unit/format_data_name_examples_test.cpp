// The composition of data-names through frreccr: prefixes in front and
// behind, national names in each code set, continuation lines, kind check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "format/data_name.h"
#include "format_page.h"
#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace generate_test {
namespace {

using sd::item;

std::string repeat(const std::string &unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

class data_name : public form_test {
protected:
    // Unnamed groups at raw levels 1 to depth, so that an item at raw level
    // depth + 1 stands at level depth + 2.
    void nest(int depth) {
        for (int raw = 1; raw <= depth; ++raw)
            form.items.push_back(item(static_cast<uint8_t>(raw), sd::group, 0, "G").name(hex("0000")));
    }
    // The last n delivered lines of a complete conversion.
    std::vector<std::string> last_lines(size_t n) {
        outcome o = convert();
        EXPECT_EQ(o.detail, RECCR_END_OF_DATA);
        if (o.lines.size() < n) return o.lines;
        return std::vector<std::string>(o.lines.end() - static_cast<long>(n), o.lines.end());
    }
};

class data_name_in_line_modes : public in_both_line_modes<data_name> {};
INSTANTIATE_IN_BOTH_LINE_MODES(data_name_in_line_modes);

// A single-byte prefix in front and a name continued on a second line.
TEST_P(data_name_in_line_modes, prefix_in_front_and_continued_name) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    nest(8);
    form.items.push_back(item(9, sd::group, 0, "ID").name(sd::plain_single("ORDER-ENTRY-CUSTOMER-ADDRESS-1")));
    ctl.national_names = 1;
    ctl.prefix = "MAINMENU-SCREEN-AREA";
    ctl.prefix_len = 20;
    ctl.long_lines = long_lines;
    std::vector<std::string> expected;
    if (long_lines) {
        expected = {long_line({{19, "10"}, {23, "MAINMENU-SCREEN-AREA-ORDER-ENTRY-CUSTOMER-ADDRESS-1."}})};
    } else {
        expected = {fixed({{19, "10"}, {23, "MAINMENU-SCREEN-AREA"}, {43, "-"}, {44, "ORDER-ENTRY-CUSTOMER-ADDRESS-"}}),
                    fixed({{7, "-"}, {23, "1."}})};
    }
    EXPECT_EQ(last_lines(expected.size()), expected) << "long_lines " << int(long_lines);
    close();
}

// Shift_JIS: the full-width space is dropped, the national suffix follows.
TEST_P(data_name_in_line_modes, shift_jis_name_with_full_width_space_and_suffix) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    nest(3);
    form.items.push_back(item(4, sd::alphanumeric, 1, "CUSTNO").name(hex("8CDA 8B71 8140 8E81 96BC 0000")));
    ctl.code_set = RECCR_SHIFT_JIS;
    ctl.national_names = 1;
    ctl.attr_names = 1;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    std::string name = hex("8CDA 8B71 8E81 96BC");
    std::vector<std::string> expected = {
        make({{15, "05"}, {19, name + hex("817C 955C 8EA6")}, {53, "PIC"}, {57, "X."}}),
        make({{15, "05"}, {19, name + hex("817C 8BAD 92B2")}, {53, "PIC"}, {57, "X."}}),
        make({{15, "05"}, {19, name + hex("817C 9046")}, {53, "PIC"}, {57, "X."}}),
        make({{15, "05"}, {19, name}}),
        make({{25, "PIC"}, {29, "X(1)."}}),
    };
    EXPECT_EQ(last_lines(expected.size()), expected) << "long_lines " << int(long_lines);
    close();
}

// EUC-JP with a national prefix behind: when the last two-byte character
// fills columns 71-72 the national hyphen and the prefix begin line 2.
TEST_P(data_name_in_line_modes, euc_jp_national_prefix_behind) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.name_format = NAME_FORMAT_COUNTED;
    nest(7);
    form.items.push_back(item(8, sd::group, 0, "ID").name(sd::counted_national(std::u16string(25, u'漢'))));
    ctl.code_set = RECCR_EUC_JP;
    ctl.national_names = 1;
    ctl.prefix = "\xBD\xBB\xBD\xEA";
    ctl.prefix_len = 4;
    ctl.prefix_national = 1;
    ctl.prefix_after = 1;
    ctl.long_lines = long_lines;
    std::string name = repeat(hex("B4C1"), 25);
    std::vector<std::string> expected;
    if (long_lines) {
        expected = {long_line({{19, "09"}, {23, name + hex("A1DD BDBB BDEA") + "."}})};
    } else {
        expected = {fixed({{19, "09"}, {23, name}}), fixed({{7, "-"}, {23, hex("A1DD BDBB BDEA") + "."}})};
    }
    EXPECT_EQ(last_lines(expected.size()), expected) << "long_lines " << int(long_lines);
    close();
}

// The same with a single-shift-3 character as the 25th: it needs columns
// 71-73 and goes to line 2 whole.
TEST(data_name_direct, euc_jp_three_byte_character_moves_whole) {
    format_test::page p;
    p.ctl.code_set = RECCR_EUC_JP;
    p.ctl.national_names = 1;
    p.ctl.prefix_len = 4;
    p.ctl.prefix_national = 1;
    p.ctl.prefix_after = 1;
    p.b.name_kind = travolen::form_name_kind::national;
    std::strcpy(p.b.prefix_text, "\xBD\xBB\xBD\xEA");
    std::string name = repeat(hex("B4C1"), 24) + hex("8FB0A1");
    std::strcpy(p.b.national_name, name.c_str());
    p.ready();
    char *pos = travolen::put_data_name(&p.ctl, p.at(23), p.b);
    EXPECT_EQ(p.line(0), fixed({{23, repeat(hex("B4C1"), 24)}}));
    EXPECT_EQ(p.line(1), fixed({{7, "-"}, {23, hex("8FB0A1 A1DD BDBB BDEA")}}));
    EXPECT_EQ(pos, p.at(32, 1));
    EXPECT_EQ(p.ctl.detail, 0);
}

// UTF-8 with a national prefix in front; and a name of eighteen characters
// whose last one goes to the next line.
TEST_F(data_name, utf8_prefix_in_front_and_continued_name) {
    form.header.name_format = NAME_FORMAT_COUNTED;
    nest(3);
    form.items.push_back(item(4, sd::group, 0, "ID").name(sd::counted_national(u"顧客")));
    ctl.national_names = 1;
    ctl.prefix = "\xE4\xBD\x8F\xE6\x89\x80";
    ctl.prefix_len = 6;
    ctl.prefix_national = 1;
    EXPECT_EQ(last_lines(1), std::vector<std::string>{fixed({{15, "05"}, {19, hex("E4BD8F E68980 EFBC8D E9A1A7 E5AEA2") + "."}})});
    close();

    sd::reset();
    form.header.name_format = NAME_FORMAT_COUNTED;
    nest(4);
    form.items.push_back(item(5, sd::group, 0, "ID").name(sd::counted_national(std::u16string(18, u'顧'))));
    ctl.prefix_len = 0;
    std::vector<std::string> expected = {fixed({{16, "06"}, {20, repeat(hex("E9A1A7"), 17)}}),
                                         fixed({{7, "-"}, {20, hex("E9A1A7") + "."}})};
    EXPECT_EQ(last_lines(2), expected);
}

// A single-byte prefix before a national name: reported on the request that
// delivers the entry's first line, and not on the next request served from
// the same page.
TEST_F(data_name, kind_mismatch_is_reported_once) {
    nest(3);
    form.items.push_back(item(4, sd::alphanumeric, 4, "ID").name(hex("8CDA 8B71 0000")));
    ctl.code_set = RECCR_SHIFT_JIS;
    ctl.national_names = 1;
    ctl.prefix = "WS";
    ctl.prefix_len = 2;
    open();
    std::string line;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(next(&line), 0);
        EXPECT_EQ(ctl.status, 0) << "line " << i;
        EXPECT_EQ(ctl.detail, 0) << "line " << i;
    }
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.status, -1);
    EXPECT_EQ(ctl.detail, RECCR_PREFIX_KIND);
    EXPECT_EQ(line, fixed({{15, "05"}, {19, "WS-" + hex("8CDA 8B71")}}));
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.status, 0);
    EXPECT_EQ(ctl.detail, 0);
    EXPECT_EQ(line, fixed({{25, "PIC"}, {29, "X(4)."}}));
}

// A single-byte name that the form gives is written, not the item id.
TEST_F(data_name, single_byte_form_name_with_suffix) {
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    nest(3);
    form.items.push_back(item(4, sd::alphanumeric, 1, "ID0001").name(sd::plain_single("CUSTNO")));
    ctl.national_names = 1;
    ctl.attr_names = 1;
    std::vector<std::string> lines = last_lines(5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], fixed({{15, "05"}, {19, "CUSTNO-MODE"}, {53, "PIC"}, {57, "X."}}));
}

TEST_P(data_name_in_line_modes, single_byte_prefix_behind) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    nest(3);
    form.items.push_back(item(4, sd::group, 0, "CUSTNO"));
    ctl.prefix = "WS";
    ctl.prefix_len = 2;
    ctl.prefix_after = 1;
    ctl.long_lines = long_lines;
    auto make = long_lines ? long_line : fixed;
    EXPECT_EQ(last_lines(1), std::vector<std::string>{make({{15, "05"}, {19, "CUSTNO-WS."}})});
    close();
}

// A national prefix under single-byte names is reported on every entry that
// carries it, and written with the national hyphen.
TEST_F(data_name, national_prefix_without_form_names) {
    form.items = {item(1, sd::group, 0, "CUSTNO")};
    ctl.prefix = "\xE4\xBD\x8F";
    ctl.prefix_len = 3;
    ctl.prefix_national = 1;
    open();
    std::string line;
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.detail, RECCR_PREFIX_KIND);
    EXPECT_EQ(line, fixed({{8, "01"}, {12, hex("E4BD8F EFBC8D") + "ORDER."}}));
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.detail, RECCR_PREFIX_KIND);
    EXPECT_EQ(line, fixed({{12, "02"}, {16, hex("E4BD8F EFBC8D") + "CUSTNO."}}));
}

// A prefix longer than its 179-byte area is cut there; nothing is written
// past the area, and the name is continued over further lines.
TEST_F(data_name, prefix_longer_than_its_area) {
    std::string prefix(300, 'P');
    form.items = {item(1, sd::alphanumeric, 1, "A")};
    ctl.prefix = prefix.c_str();
    ctl.prefix_len = 300;
    outcome o = convert();
    ASSERT_EQ(o.detail, RECCR_END_OF_DATA);
    // The record entry: 179 + 1 + 5 bytes from column 12, 61 a line.
    ASSERT_EQ(o.lines.size(), 4u + 5u);
    std::string joined;
    for (size_t i = 0; i < 4; ++i) joined += o.lines[i].substr(11, 61);
    EXPECT_EQ(joined.substr(0, 186), std::string(179, 'P') + "-ORDER.");
}

}  // namespace
}  // namespace generate_test
