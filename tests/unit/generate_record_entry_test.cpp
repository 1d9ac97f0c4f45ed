// The record's level-01 entry: its data-name from the form or the file name,
// the period, and the reading of the first item.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "generate/file_base_name.h"
#include "platform/platform.h"
#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace generate_test {
namespace {

using sd::item;

// Sets LC_CTYPE for the life of the object and restores the previous one.
// Code page 932 is in effect when that worked, or when the process runs
// under it already (Windows, where the ANSI code page is not the C
// library's locale).
class scoped_ctype {
public:
    explicit scoped_ctype(const char *name) {
        const char *current = std::setlocale(LC_CTYPE, nullptr);
        previous_ = current != nullptr ? current : "C";
        ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~scoped_ctype() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    bool ok() const { return ok_ || travolen::platform::is_ansi_lead_byte(0x95); }

private:
    std::string previous_;
    bool ok_ = false;
};

TEST(file_base_name, last_component_without_extension) {
    struct row { const char *path; const char *base; };
    const row rows[] = {
        {"C:\\forms\\order entry.def", "order"}, {"A:form1", "form1"},       {"stock.list.def", "stock"},
        {"C:\\forms\\", ""},                     {"/forms/order.json", "order"}, {"forms/a\\b:c/d.e", "d"},
        {"ORDERFORM", "ORDERFORM"},              {"", ""},                    {"./.hidden", ""},
    };
    for (const row &r : rows) {
        char dest[32];
        travolen::file_base_name(dest, r.path);
        EXPECT_STREQ(dest, r.base) << r.path;
    }
}

TEST(file_base_name, cut_to_its_area) {
    char dest[5];
    travolen::file_base_name(dest, "C:\\ABCDEFG.def");
    EXPECT_STREQ(dest, "ABCD");
}

// Under code page 932 the second byte of 0x95 0x5C is no separator, and a
// double-byte character is never cut in half.
TEST(file_base_name, double_byte_characters_stay_whole) {
    scoped_ctype sjis("ja_JP.SJIS");
    if (!sjis.ok()) GTEST_SKIP() << "neither the locale ja_JP.SJIS nor code page 932 is in effect";
    char dest[8];
    travolen::file_base_name(dest, "C:\\forms\\\x95\x5C.def");
    EXPECT_STREQ(dest, "\x95\x5C");
    travolen::file_base_name(dest, "C:\\forms\\A\x95\x5C\x95\x5C\x95\x5C.def");
    EXPECT_STREQ(dest, "A\x95\x5C\x95\x5C\x95\x5C");
    char small[7];
    travolen::file_base_name(small, "C:\\forms\\A\x95\x5C\x95\x5C\x95\x5C.def");
    EXPECT_STREQ(small, "A\x95\x5C\x95\x5C") << "the third character does not fit";
}

TEST(ansi_to_utf8_in_place, converts_and_cuts_at_a_character_boundary) {
    scoped_ctype sjis("ja_JP.SJIS");
    if (!sjis.ok()) GTEST_SKIP() << "neither the locale ja_JP.SJIS nor code page 932 is in effect";
    char text[16] = "\x8E\xF3\x92\x8D";  // 受注
    travolen::ansi_to_utf8_in_place(text, 4);
    EXPECT_EQ(std::string(text), hex("E58F97 E6B3A8"));
    char small[6] = "\x8E\xF3\x92\x8D";
    travolen::ansi_to_utf8_in_place(small, 4);
    EXPECT_EQ(std::string(small), hex("E58F97")) << "the second character does not fit";
    char invalid[8] = "A\x81";  // a lead byte without its second byte
    travolen::ansi_to_utf8_in_place(invalid, 2);
    EXPECT_STREQ(invalid, "");
    char empty[4] = "";
    travolen::ansi_to_utf8_in_place(empty, 0);
    EXPECT_STREQ(empty, "");
}

class record_entry : public form_test {
protected:
    record_entry() { form.items = {item(1, sd::alphanumeric, 1, "A")}; }
    std::string first_line() {
        outcome o = convert();
        EXPECT_EQ(o.detail, RECCR_END_OF_DATA);
        return o.lines.empty() ? std::string() : o.lines.front();
    }
};

class record_entry_in_line_modes : public in_both_line_modes<record_entry> {};
INSTANTIATE_IN_BOTH_LINE_MODES(record_entry_in_line_modes);

TEST_P(record_entry_in_line_modes, named_after_the_file) {
    struct row { const char *path; const char *name; };
    const row rows[] = {{"C:\\forms\\order entry.def", "order."}, {"ORDERFORM", "ORDERFORM."}};
    const uint8_t long_lines = GetParam();
    for (const row &r : rows) {
        sd::reset();
        form.items = {item(1, sd::alphanumeric, 1, "A")};
        ctl.form_path = r.path;
        ctl.long_lines = long_lines;
        std::string expected = (long_lines ? long_line : fixed)({{8, "01"}, {12, r.name}});
        EXPECT_EQ(first_line(), expected) << r.path << " long_lines " << int(long_lines);
        close();
    }
}

TEST_F(record_entry, long_line_is_delivered_up_to_its_period) {
    ctl.form_path = "ORDERFORM";
    ctl.long_lines = 1;
    open();
    std::string line;
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.line_len, 21);
    EXPECT_EQ(line, "       01  ORDERFORM.");
}

TEST_F(record_entry, named_by_the_form_under_national_names) {
    struct row { const char *what; uint8_t national_names; uint8_t name_format; std::string record; std::string name; };
    const row rows[] = {
        {"national record name", 1, NAME_FORMAT_COUNTED, sd::counted_national(u"受注"), hex("E58F97 E6B3A8") + "."},
        {"plain national record name", 1, NAME_FORMAT_NATIONAL, sd::plain_national(u"受注"), hex("E58F97 E6B3A8") + "."},
        {"single-byte record name", 1, NAME_FORMAT_SINGLE_BYTE, sd::plain_single("ORDREC"), "ORDREC."},
        {"no record name", 1, NAME_FORMAT_COUNTED, "", "ORDER."},
        {"form names not asked for", 0, NAME_FORMAT_COUNTED, sd::counted_national(u"受注"), "ORDER."},
        // A converted name is written as it is only when nothing in it is
        // dropped or ends it.
        {"full-width space inside dropped", 1, NAME_FORMAT_COUNTED, sd::counted_national(u"受\u3000注"),
         hex("E58F97 E6B3A8") + "."},
        {"ends at a space", 1, NAME_FORMAT_COUNTED, sd::counted_national(u"受 注"), hex("E58F97") + "."},
        {"ends at a NUL unit", 1, NAME_FORMAT_COUNTED, sd::counted_national(std::u16string_view(u"受\0注", 3)),
         hex("E58F97") + "."},
        {"counted single-byte name ends at a space", 1, NAME_FORMAT_COUNTED, sd::counted_single("ORDER REC"), "ORDER."},
        {"counted single-byte name ends at a space past eight bytes", 1, NAME_FORMAT_COUNTED,
         sd::counted_single("ORDERRECORD X"), "ORDERRECORD."},
        {"counted single-byte name ends at a NUL", 1, NAME_FORMAT_COUNTED,
         sd::counted_single(std::string_view("ORD\0REC", 7)), "ORD."},
        {"plain single-byte name ends at a space past eight bytes", 1, NAME_FORMAT_SINGLE_BYTE,
         sd::plain_single("ORDERRECORD X"), "ORDERRECORD."},
        // Nine characters of three bytes: the plain layout keeps 24 bytes.
        {"plain national name cut at its 24 bytes", 1, NAME_FORMAT_NATIONAL, sd::plain_national(u"受注受注受注受注受"),
         hex("E58F97 E6B3A8 E58F97 E6B3A8 E58F97 E6B3A8 E58F97 E6B3A8") + "."},
    };
    for (const row &r : rows) {
        sd::reset();
        // Items named alike: the first is read with the record entry, the
        // second after it, and each name is written as the record's is.
        form.items = {item(1, sd::group, 0, "A").name(r.record), item(1, sd::group, 0, "B").name(r.record),
                      item(1, sd::alphanumeric, 1, "A")};
        form.header.name_format = r.name_format;
        form.record_name = r.record;
        ctl.national_names = r.national_names;
        outcome o = convert();
        EXPECT_EQ(o.detail, RECCR_END_OF_DATA) << r.what;
        ASSERT_EQ(o.lines.size(), 4u) << r.what;
        EXPECT_EQ(o.lines[0], fixed({{8, "01"}, {12, r.name}})) << r.what;
        if (r.national_names == 1 && !r.record.empty()) {
            EXPECT_EQ(o.lines[1], fixed({{12, "02"}, {16, r.name}})) << r.what;
            EXPECT_EQ(o.lines[2], fixed({{12, "02"}, {16, r.name}})) << r.what;
        }
        close();
    }
}

// Code set 6 converts the file's base name from the ANSI code page to UTF-8;
// code set 5 leaves it as it is.
TEST_F(record_entry, file_name_in_utf8_for_code_set_6_only) {
    scoped_ctype sjis("ja_JP.SJIS");
    if (!sjis.ok()) GTEST_SKIP() << "neither the locale ja_JP.SJIS nor code page 932 is in effect";
    struct row { uint8_t code_set; const char *path; std::string name; };
    const row rows[] = {
        {RECCR_UTF8_LE, "C:\\forms\\\x8E\xF3\x92\x8D.def", hex("E58F97 E6B3A8")},
        {RECCR_UTF8_BE, "C:\\forms\\\x8E\xF3\x92\x8D.def", hex("8EF3 928D")},
        {RECCR_UTF8_LE, "C:\\forms\\\x95\x5C.def", hex("E8A1A8")},
        {RECCR_UTF8_BE, "C:\\forms\\\x95\x5C.def", hex("955C")},
    };
    for (const row &r : rows) {
        sd::reset();
        form.items = {item(1, sd::alphanumeric, 1, "A")};
        ctl.code_set = r.code_set;
        ctl.form_path = r.path;
        EXPECT_EQ(first_line(), fixed({{8, "01"}, {12, r.name + "."}})) << int(r.code_set) << " " << r.path;
        close();
    }
}

// A name that ends in column 72 gets its period on the next line, in the
// data-name's column, where the compiler still reads it.
TEST_F(record_entry, period_after_column_72_moves_to_the_next_line) {
    std::string name(61, 'R');
    std::string path = "C:\\" + name + ".def";
    ctl.form_path = path.c_str();
    outcome o = convert();
    ASSERT_GE(o.lines.size(), 3u);
    EXPECT_EQ(o.lines[0], fixed({{8, "01"}, {12, name}}));
    EXPECT_EQ(o.lines[1], fixed({{12, "."}}));
    EXPECT_EQ(o.lines[2], fixed({{12, "02"}, {16, "A"}, {32, "PIC"}, {36, "X(1)."}}));
}

// The text of a data-name continued over the first count lines: width
// bytes of each from column 12, joined.
std::string continued_text(const std::vector<std::string> &lines, size_t count, size_t width) {
    std::string joined;
    for (size_t i = 0; i < count; ++i) joined += lines[i].substr(11, width);
    return joined;
}

// A file name as long as the name area allows is continued over as many
// lines as it needs; a longer one is cut to the area.
TEST_P(record_entry_in_line_modes, longest_file_name_is_continued_whole) {
    std::string name;
    for (int i = 0; i < 900; ++i) name += static_cast<char>('A' + i % 26);
    std::string path = "/forms/" + name + ".json";
    ctl.form_path = path.c_str();
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.items = {item(1, sd::alphanumeric, 1, "A")};
    ctl.long_lines = long_lines;
    outcome o = convert();
    ASSERT_EQ(o.detail, RECCR_END_OF_DATA);
    // 782 bytes from column 12: 61 a line on fixed lines (13 lines, the
    // last one with 50 bytes and the period); 239 on long lines (4 lines).
    size_t record_lines = long_lines ? 4 : 13;
    ASSERT_EQ(o.lines.size(), record_lines + 1);
    for (size_t i = 0; i < record_lines; ++i) {
        const std::string &line = o.lines[i];
        EXPECT_EQ(line.substr(0, 11), i == 0 ? std::string("       01  ") : std::string("      -    ")) << i;
        if (!long_lines) {
            EXPECT_EQ(line.substr(72), std::string(8, ' ')) << i;
        }
    }
    std::string joined = continued_text(o.lines, record_lines, long_lines ? 239 : 61);
    EXPECT_EQ(joined.substr(0, 782), name.substr(0, 782));
    EXPECT_EQ(joined.substr(782, 1), ".");
    close();
}

// The longest record entry the inputs allow: a 179-byte prefix, its hyphen
// and a 782-byte file name, 16 lines on fixed lines; nothing is cut.
TEST_P(record_entry_in_line_modes, longest_entry_fits_the_page) {
    std::string name;
    for (int i = 0; i < 782; ++i) name += static_cast<char>('a' + i % 26);
    std::string path = "/forms/" + name + ".json";
    std::string prefix(179, 'P');
    ctl.form_path = path.c_str();
    ctl.prefix = prefix.c_str();
    ctl.prefix_len = 179;
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.items = {item(1, sd::alphanumeric, 1, "A")};
    ctl.long_lines = long_lines;
    outcome o = convert();
    ASSERT_EQ(o.detail, RECCR_END_OF_DATA);
    // 962 bytes from column 12: 61 a line fill 15 lines and 47 bytes of
    // a 16th (fixed); 239 a line fill 4 lines and 6 bytes of a fifth
    // (long). The period follows on the last line.
    size_t record_lines = long_lines ? 5 : 16;
    size_t width = long_lines ? 239 : 61;
    ASSERT_GE(o.lines.size(), record_lines);
    std::string joined = continued_text(o.lines, record_lines, width);
    EXPECT_EQ(joined.substr(0, 962), prefix + "-" + name) << int(long_lines);
    std::string tail = name.substr(long_lines ? 776 : 735) + ".";
    EXPECT_EQ(o.lines[record_lines - 1].substr(0, 11 + tail.size()), "      -    " + tail) << int(long_lines);
    close();
}

// A failure while the first item is read leaves the record line undelivered;
// the request after it writes the record entry again, still with the
// record's own name, though the services' name buffer held other names since.
TEST_F(record_entry, retried_after_a_failed_first_item_keeps_the_record_name) {
    struct row { const char *what; uint8_t mode_flags; int failing_read; };
    const row rows[] = {
        {"the first read fails", 0, 1},
        {"an item passed over, then a read fails", HEADER_MODE2, 2},
    };
    for (const row &r : rows) {
        sd::reset();
        form.header.name_format = NAME_FORMAT_COUNTED;
        form.header.mode_flags = r.mode_flags;
        form.record_name = sd::counted_national(u"受注");
        form.items = {item(1, sd::alphanumeric, 1, "SKIP").type(0x41).name(sd::counted_national(u"漢")),
                      item(1, sd::alphanumeric, 1, "A").type(0x02).field_len(1)};
        if (r.mode_flags == 0) form.items.erase(form.items.begin());
        form.returns(sd::call::frmditm, r.failing_read, -8);
        ctl.national_names = 1;
        open();
        EXPECT_EQ(next(), -1) << r.what;
        EXPECT_EQ(ctl.detail, RECCR_ACCESS_FAILED) << r.what;
        std::string line;
        ASSERT_EQ(next(&line), 0) << r.what;
        EXPECT_EQ(line, fixed({{8, "01"}, {12, hex("E58F97 E6B3A8") + "."}})) << r.what;
        close();
    }
}

TEST_P(record_entry_in_line_modes, form_without_items_fails_with_minus_24) {
    form.items.clear();
    const uint8_t long_lines = GetParam();
    ctl.long_lines = long_lines;
    open();
    std::string line = "untouched";
    EXPECT_EQ(next(&line), -1);
    EXPECT_EQ(ctl.status, -1);
    EXPECT_EQ(ctl.detail, RECCR_NO_ITEMS);
    EXPECT_EQ(line, "untouched") << "not even the record line is delivered";
    EXPECT_EQ(ctl.line_len, 0xFFFF);
    close();
}

}  // namespace
}  // namespace generate_test
