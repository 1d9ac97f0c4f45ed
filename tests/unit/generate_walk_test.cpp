// The item walk: level numbers, the retrieval-mode-2 filter and skipping,
// classification and failures met while reading items.
#include <gtest/gtest.h>

#include "generate/level_map.h"
#include "state/work_block.h"
#include "support/form_fixture.h"

namespace generate_test {
namespace {

using sd::item;

// The level number of a delivered line: the first two characters after the
// sequence and indicator areas.
std::string level_of(const std::string &line) {
    size_t first = line.find_first_not_of(' ', 7);
    return first == std::string::npos ? "" : line.substr(first, 2);
}

class walk : public form_test {
protected:
    std::vector<std::string> levels() {
        std::vector<std::string> out;
        for (const std::string &line : item_lines()) out.push_back(level_of(line));
        return out;
    }
};

TEST_F(walk, level_numbers_follow_the_form_hierarchy) {
    struct row { std::vector<uint8_t> raw; std::vector<std::string> levels; };
    const row rows[] = {
        {{1, 2, 3, 2, 1}, {"02", "03", "04", "03", "02"}},
        {{1, 2, 3, 1, 3}, {"02", "03", "04", "02", "03"}},
        {{1, 5, 5, 9}, {"02", "03", "03", "04"}},
        {{2, 2, 7, 2}, {"02", "02", "03", "02"}},
    };
    for (const row &r : rows) {
        sd::reset();
        for (uint8_t raw : r.raw) form.items.push_back(item(raw, sd::group, 0, "G"));
        EXPECT_EQ(levels(), r.levels);
        close();
    }
}

TEST_F(walk, unmappable_levels_fail_with_minus_28) {
    struct row { const char *what; std::vector<uint8_t> raw; size_t lines; };
    const row rows[] = {
        {"raw level 49", {1, 49}, 2},
        {"raw level 0", {1, 0}, 2},
        {"a shallower level never on the path", {1, 5, 3}, 3},
        {"a level cleared by going back", {1, 2, 3, 1, 5, 3}, 6},
    };
    for (const row &r : rows) {
        sd::reset();
        for (uint8_t raw : r.raw) form.items.push_back(item(raw, sd::group, 0, "G"));
        outcome o = convert();
        EXPECT_EQ(o.lines.size(), r.lines) << r.what;  // the record line and the items before
        EXPECT_EQ(o.result, -1) << r.what;
        EXPECT_EQ(o.status, -1) << r.what;
        EXPECT_EQ(o.detail, RECCR_BAD_LEVEL) << r.what;
        // A further request meets the same item again.
        EXPECT_EQ(next(), -1) << r.what;
        EXPECT_EQ(ctl.detail, RECCR_BAD_LEVEL) << r.what;
        close();
    }
}

TEST(map_level, accepts_raw_level_48) {
    travolen::line_builder b{};
    b.level = 1;
    EXPECT_EQ(travolen::map_level(b, 48), 0);
    EXPECT_EQ(b.level, 2);
    EXPECT_EQ(b.level_map[47], 2);
    EXPECT_EQ(travolen::map_level(b, 1), -1) << "raw level 1 was never on the path";
    EXPECT_EQ(travolen::map_level(b, 49), -1);
}

TEST_F(walk, first_item_at_raw_level_48_is_generated) {
    form.items = {item(48, sd::alphanumeric, 1, "DEEP")};
    EXPECT_EQ(item_lines(), std::vector<std::string>{fixed({{12, "02"}, {16, "DEEP"}, {32, "PIC"}, {36, "X(1)."}})});
}

// Items read in retrieval mode 2 are generated only for some item types.
TEST_F(walk, mode2_filter) {
    struct row { uint8_t type; uint8_t type_detail; bool generated; char pic; };
    const row rows[] = {
        {0x41, 0, false, 0}, {0x11, 0, true, '9'}, {0x1E, 1, true, 'X'}, {0x1E, 0, false, 0},
        {0x15, 0, false, 0}, {0x13, 0, true, 'N'}, {0x18, 0, true, '9'}, {0x02, 0, true, 'X'},
        {0x10, 0, false, 0}, {0x1B, 0, false, 0}, {0x1A, 0, true, 'X'}, {0x44, 0, false, 0},
    };
    for (const row &r : rows) {
        sd::reset();
        form.header.mode_flags = HEADER_MODE2;
        form.items = {item(1, sd::alphanumeric, 1, "FIRST").type(0x02).field_len(1),
                      item(1, sd::alphanumeric, 99, "ITEM").type(r.type).type_detail(r.type_detail).field_len(4)};
        std::vector<std::string> lines = item_lines();
        EXPECT_EQ(lines.size(), r.generated ? 2u : 1u) << int(r.type);
        if (r.generated && lines.size() == 2) {
            std::string picture = r.pic == 'N' ? "N(2)." : std::string(1, r.pic) + "(4).";
            EXPECT_EQ(lines[1], fixed({{12, "02"}, {16, "ITEM"}, {32, "PIC"}, {36, picture}})) << int(r.type);
        }
        close();
    }
}

TEST_F(walk, mode1_only_reads_in_mode_1) {
    form.header.mode_flags = HEADER_MODE2;
    form.items = {item(1, sd::numeric, 3, "ITEM").type(0x41).field_len(9)};
    ctl.mode1_only = 1;
    EXPECT_EQ(item_lines(), std::vector<std::string>{fixed({{12, "02"}, {16, "ITEM"}, {32, "PIC"}, {36, "9(3)."}})});
    const sd::call_record *read = sd::find(sd::call::frmditm);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->arg2, 1);
}

// Retrieval mode 2 drops the items ahead of the form's first position.
TEST_F(walk, mode2_skips_leading_items) {
    form.header.mode_flags = HEADER_MODE2;
    form.header.first_position = 5;
    for (uint16_t position : {1, 3, 5, 7}) {
        // Appended, not "P" + std::to_string(...): GCC 12 takes that for an
        // overlapping copy (a false -Wrestrict).
        std::string id = "P";
        id += std::to_string(position);
        form.items.push_back(item(1, sd::alphanumeric, 2, id).type(0x02).field_len(2).position(position));
    }
    outcome o = convert();
    std::vector<std::string> expected = {
        fixed({{8, "01"}, {12, "ORDER."}}),
        fixed({{12, "02"}, {16, "P5"}, {32, "PIC"}, {36, "X(2)."}}),
        fixed({{12, "02"}, {16, "P7"}, {32, "PIC"}, {36, "X(2)."}}),
    };
    EXPECT_EQ(o.lines, expected);
    EXPECT_EQ(o.detail, RECCR_END_OF_DATA);
    EXPECT_EQ(sd::count(sd::call::frmditm), 5);
}

// When the skipping drops every item, the record has none: a record entry
// alone is no valid record, and it is not delivered. Only the leading items
// are dropped: a later item ahead of the first position is kept.
TEST_F(walk, mode2_skipping_every_item_leaves_no_record) {
    struct row { const char *what; std::vector<std::pair<uint8_t, uint16_t>> items; std::vector<std::string> lines; int16_t detail; };
    const std::string record = fixed({{8, "01"}, {12, "ORDER."}});
    const row rows[] = {
        {"every item ahead of the first position", {{1, 1}, {1, 3}}, {}, RECCR_NO_ITEMS},
        {"a later item kept", {{1, 5}, {2, 1}},
         {record, fixed({{12, "02"}, {16, "I1"}, {32, "PIC"}, {36, "X(2)."}}),
          fixed({{13, "03"}, {17, "I2"}, {32, "PIC"}, {36, "X(2)."}})},
         RECCR_END_OF_DATA},
    };
    for (const row &r : rows) {
        sd::reset();
        form.header.mode_flags = HEADER_MODE2;
        form.header.first_position = 5;
        for (auto [raw, position] : r.items) {
            std::string id = "I";  // appended: see mode2_skips_leading_items
            id += std::to_string(form.items.size() + 1);
            form.items.push_back(item(raw, sd::alphanumeric, 2, id).type(0x02).field_len(2).position(position));
        }
        outcome o = convert();
        EXPECT_EQ(o.lines, r.lines) << r.what;
        EXPECT_EQ(o.detail, r.detail) << r.what;
        EXPECT_EQ(o.status, r.detail == RECCR_NO_ITEMS ? -1 : 0) << r.what;
        EXPECT_EQ(o.result, r.detail == RECCR_NO_ITEMS ? -1 : 0) << r.what;
        close();
    }
}

// In retrieval mode 2 a wrapper opened at level 2 raises the level to 3; the
// walk must not take that for the level of the first item and lower it,
// which would close the record and start a second one.
TEST_F(walk, mode2_wrapper_keeps_its_level) {
    form.header.mode_flags = HEADER_MODE2;
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    form.items = {item(1, sd::alphanumeric, 2, "REP").type(0x02).field_len(2).occurs(4),
                  item(1, sd::alphanumeric, 1, "NEXT").type(0x02).field_len(1)};
    outcome o = convert();
    std::vector<std::string> expected = {
        fixed({{8, "01"}, {12, "ORDER."}}),
        fixed({{12, "02"}, {16, "FILLER"}, {60, "OCCURS"}, {67, "4."}}),
        fixed({{13, "03"}, {17, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        fixed({{13, "03"}, {17, "REP"}, {32, "PIC"}, {36, "X(2)."}}),
        fixed({{12, "02"}, {16, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        fixed({{12, "02"}, {16, "NEXT"}, {32, "PIC"}, {36, "X(1)."}}),
    };
    EXPECT_EQ(o.lines, expected);
    EXPECT_EQ(o.detail, RECCR_END_OF_DATA);
}

// A dropped leading item that would have been wrapped leaves no wrapper
// behind for the item that follows it.
TEST_F(walk, dropped_item_leaves_no_wrapper_behind) {
    form.header.mode_flags = HEADER_MODE2;
    form.header.attr_flags = HEADER_ATTR_PRESENT;
    form.header.first_position = 2;
    form.items = {item(1, sd::alphanumeric, 2, "REP").type(0x02).field_len(2).occurs(4).position(1),
                  item(1, sd::alphanumeric, 1, "KEPT").type(0x02).field_len(1).position(2)};
    std::vector<std::string> expected = {
        fixed({{12, "02"}, {16, "FILLER"}, {53, "PIC"}, {57, "X(3)."}}),
        fixed({{12, "02"}, {16, "KEPT"}, {32, "PIC"}, {36, "X(1)."}}),
    };
    EXPECT_EQ(item_lines(), expected);
}

TEST_F(walk, classification_in_mode_1) {
    struct row { const char *what; uint8_t data_class; uint8_t type; uint8_t kind8; std::string clause; };
    const row rows[] = {
        {"numeric", sd::numeric, 0x01, 0, "9(6)."},
        {"numeric of type 8", sd::numeric, 0x08, 0, "9(6)."},
        {"numeric of type 8 as alphanumeric", sd::numeric, 0x28, 1, "X(6)."},
        {"national halves the length", sd::national, 0x03, 0, "N(3)."},
        {"other classes are alphanumeric", 7, 0x02, 0, "X(6)."},
    };
    for (const row &r : rows) {
        sd::reset();
        form.items = {item(1, r.data_class, 6, "ITEM").type(r.type)};
        ctl.kind8_alnum = r.kind8;
        EXPECT_EQ(item_lines(), std::vector<std::string>{fixed({{12, "02"}, {16, "ITEM"}, {32, "PIC"}, {36, r.clause}})}) << r.what;
        close();
    }
    sd::reset();
    form.items = {item(1, sd::filler, 6, "ITEM")};
    EXPECT_EQ(item_lines(), std::vector<std::string>{fixed({{12, "02"}, {16, "FILLER"}, {32, "PIC"}, {36, "X(6)."}})});
}

// Named attribute entries put their suffix behind the item's data-name; an
// item that has none gets the one filler entry instead of "-MODE" alone.
TEST_F(walk, attribute_entries_of_an_item_without_a_data_name) {
    const std::string filler = fixed({{12, "02"}, {16, "FILLER"}, {53, "PIC"}, {57, "X(3)."}});
    struct row {
        const char *what; uint8_t data_class; const char *id; uint8_t national_names; std::string form_name;
        std::vector<std::string> lines;
    };
    const row rows[] = {
        {"no item name", sd::alphanumeric, "", 0, "", {filler, fixed({{12, "02"}, {32, "PIC"}, {36, "X(3)."}})}},
        {"no item name, no form name", sd::alphanumeric, "", 1, "",
         {filler, fixed({{12, "02"}, {25, "PIC"}, {29, "X(3)."}})}},
        {"no item name, a form name", sd::alphanumeric, "", 1, sd::counted_single("NM"),
         {fixed({{12, "02"}, {16, "NM-MODE"}, {53, "PIC"}, {57, "X."}}),
          fixed({{12, "02"}, {16, "NM-OPTION"}, {53, "PIC"}, {57, "X."}}),
          fixed({{12, "02"}, {16, "NM-COLOR"}, {53, "PIC"}, {57, "X."}}),
          fixed({{12, "02"}, {16, "NM"}, {25, "PIC"}, {29, "X(3)."}})}},
        {"a filler item with a form name", sd::filler, "XX", 1, sd::counted_single("NM"),
         {filler, fixed({{12, "02"}, {16, "FILLER"}, {25, "PIC"}, {29, "X(3)."}})}},
    };
    for (const row &r : rows) {
        sd::reset();
        form.header.attr_flags = HEADER_ATTR_PRESENT;
        form.header.name_format = NAME_FORMAT_COUNTED;
        form.items = {item(1, r.data_class, 3, r.id).name(r.form_name)};
        ctl.attr_names = 1;
        ctl.national_names = r.national_names;
        EXPECT_EQ(item_lines(), r.lines) << r.what;
        close();
    }
}

// Failures of the services while items are read: detail by result, nothing
// delivered on that request.
TEST_F(walk, service_failures_while_reading_items) {
    // The first c_frflvchk is open's; the second and the first c_frmditm
    // read the first item on the record line's request, which then delivers
    // nothing; the second c_frmditm comes after two lines.
    struct row { sd::call fn; int nth; int32_t result; int16_t detail; size_t lines; };
    const row rows[] = {
        {sd::call::frflvchk, 2, -8, RECCR_ACCESS_FAILED, 0}, {sd::call::frflvchk, 3, 0, RECCR_SERVICE_FAILED, 2},
        {sd::call::frmditm, 1, -8, RECCR_ACCESS_FAILED, 0},  {sd::call::frmditm, 1, 4, RECCR_SERVICE_FAILED, 0},
        {sd::call::frmditm, 2, -8, RECCR_ACCESS_FAILED, 2},  {sd::call::frmditm, 2, -2, RECCR_SERVICE_FAILED, 2},
    };
    for (const row &r : rows) {
        sd::reset();
        form.items = {item(1, sd::alphanumeric, 1, "A"), item(1, sd::alphanumeric, 1, "B")};
        form.returns(r.fn, r.nth, r.result);
        outcome o = convert();
        EXPECT_EQ(o.lines.size(), r.lines) << sd::call_name(r.fn) << " " << r.result;
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.status, -1);
        EXPECT_EQ(o.detail, r.detail) << sd::call_name(r.fn) << " " << r.result;
        close();
    }
}

// A national name longer than its limit is cut before the character that
// does not fit, and a length byte that claims more than the name store
// holds is bounded by the store.
TEST_F(walk, national_names_cut_at_a_character_boundary) {
    // Plain national names hold 24 bytes: five four-byte characters and one
    // of three bytes are 23; the next character would end at 26.
    form.items = {item(1, sd::group, 0, "G").name(sd::plain_national(u"\U00020B9F\U00020B9F\U00020B9F\U00020B9F\U00020B9F漢漢"))};
    ctl.national_names = 1;
    std::vector<std::string> lines = item_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], fixed({{12, "02"}, {16, hex("F0A0AE9F F0A0AE9F F0A0AE9F F0A0AE9F F0A0AE9F E6BCA2") + "."}}));
    close();

    // Code set 4: the services write the counted name themselves; a length
    // of 255 is bounded by the 97 bytes behind the length and flag, and the
    // 49th two-byte character, cut by that bound, is dropped.
    sd::reset();
    form.header.name_format = NAME_FORMAT_COUNTED;
    std::string raw = hex("FF 00");
    for (int i = 0; i < 60; ++i) raw += hex("8ABF");
    form.items = {item(1, sd::group, 0, "G").name(raw)};
    ctl.code_set = RECCR_SHIFT_JIS;
    lines = item_lines();
    std::string joined;
    for (const std::string &line : lines) joined += line.substr(15, 56);
    std::string name;
    for (int i = 0; i < 48; ++i) name += hex("8ABF");
    // From column 16 a line holds 28 characters; the period follows the 48th.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 7), "      -");
    EXPECT_EQ(joined.substr(0, 97), name + ".");
}

// c_frmditm may report an item with 2 or 3 as well as 1.
TEST_F(walk, items_delivered_with_results_2_and_3) {
    form.items = {item(1, sd::alphanumeric, 1, "A").returns(2), item(1, sd::alphanumeric, 1, "B").returns(3)};
    EXPECT_EQ(item_lines().size(), 2u);
}

}  // namespace
}  // namespace generate_test
