// Retrieval mode 2's leading items: the items before the form's first
// position are dropped, and they must not shape the levels of the items that
// are kept. The record keeps one 01 entry, the first kept item stands at
// level 02 and the kept items nest from there. A failure that ends the
// record (-24, -28) is reported again by every later request, without the
// form being read again and without a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace generate_test {
namespace {

using sd::item;

struct leading_case {
    const char *what;
    struct entry { uint8_t raw_level; uint16_t position; const char *id; uint16_t length; };
    std::vector<entry> items;
    uint8_t first_position;
    std::vector<std::string> lines;  // after the record entry
};

std::string elementary(int level, const char *id, const char *picture) {
    int digits = level <= 8 ? level + 10 : 19;
    // Not "0" + std::to_string(level): GCC 12 takes that for an overlapping
    // copy (a false -Wrestrict).
    std::string number = std::to_string(level);
    if (level < 10) number.insert(0, 1, '0');
    return fixed({{digits, number},
                  {digits + 4, id}, {32, "PIC"}, {36, picture}});
}

class mode2_levels : public form_test {};

TEST_F(mode2_levels, skipped_items_do_not_shape_the_levels_of_the_kept_ones) {
    const leading_case cases[] = {
        {"a skipped item deeper than the first kept one",
         {{1, 1, "A", 1}, {2, 2, "B", 2}, {1, 3, "C", 3}, {1, 4, "D", 4}}, 3,
         {elementary(2, "C", "X(3)."), elementary(2, "D", "X(4).")}},
        {"the first kept item deeper than the skipped ones, then a shallower one",
         {{1, 1, "A", 1}, {2, 3, "B", 2}, {1, 4, "C", 3}}, 3,
         {elementary(2, "B", "X(2)."), elementary(2, "C", "X(3).")}},
        {"kept items nest below the first kept one",
         {{1, 1, "A", 1}, {2, 3, "B", 2}, {3, 4, "C", 3}, {2, 5, "D", 4}}, 3,
         {elementary(2, "B", "X(2)."), elementary(3, "C", "X(3)."), elementary(2, "D", "X(4).")}},
        {"a skipped item three levels deep",
         {{1, 1, "A", 1}, {3, 2, "B", 2}, {1, 3, "C", 3}}, 3,
         {elementary(2, "C", "X(3).")}},
        {"a later item before the first position is kept at its level",
         {{1, 4, "A", 1}, {2, 5, "B", 2}, {2, 1, "C", 3}}, 3,
         {elementary(2, "A", "X(1)."), elementary(3, "B", "X(2)."), elementary(3, "C", "X(3).")}},
    };
    for (const leading_case &c : cases) {
        close();
        sd::reset();
        form.header.mode_flags = HEADER_MODE2;
        form.header.first_position = c.first_position;
        for (const auto &e : c.items)
            form.items.push_back(item(e.raw_level, sd::alphanumeric, e.length, e.id).type(0x02).position(e.position));
        outcome o = convert();
        ASSERT_FALSE(o.lines.empty()) << c.what;
        EXPECT_EQ(o.lines.front(), fixed({{8, "01"}, {12, "ORDER."}})) << c.what;
        EXPECT_EQ(std::vector<std::string>(o.lines.begin() + 1, o.lines.end()), c.lines) << c.what;
        EXPECT_EQ(o.detail, RECCR_END_OF_DATA) << c.what;
    }
}

// A record whose every item is dropped (mode 2) or that has none (mode 1),
// and one whose first item has a level that cannot be mapped: no line at all,
// the failure, and the same failure on every later request without another
// c_frmditm.
TEST_F(mode2_levels, a_failure_that_ends_the_record_is_final) {
    struct row {
        const char *what; bool mode2; std::vector<std::pair<uint8_t, uint16_t>> items; int16_t detail;
        int reads;  // c_frmditm calls of the first request
    };
    const row rows[] = {
        {"mode 2, every item ahead of the first position", true, {{1, 1}, {2, 3}}, RECCR_NO_ITEMS, 3},
        {"mode 1, no item", false, {}, RECCR_NO_ITEMS, 1},
        {"mode 1, a first item at raw level 0", false, {{0, 5}}, RECCR_BAD_LEVEL, 1},
        {"mode 2, a first kept item at raw level 60", true, {{1, 1}, {60, 6}}, RECCR_BAD_LEVEL, 2},
    };
    for (const row &r : rows) {
        close();
        sd::reset();
        if (r.mode2) form.header.mode_flags = HEADER_MODE2;
        form.header.first_position = 5;
        for (auto [raw, position] : r.items)
            form.items.push_back(item(raw, sd::alphanumeric, 2, "I").type(0x02).position(position));
        open();
        for (int request = 1; request <= 3; ++request) {
            std::string line;
            EXPECT_EQ(next(&line), -1) << r.what << ", request " << request;
            EXPECT_EQ(ctl.status, -1) << r.what << ", request " << request;
            EXPECT_EQ(ctl.detail, r.detail) << r.what << ", request " << request;
            EXPECT_EQ(ctl.line_len, 0xFFFF) << r.what << ": a line was delivered at request " << request;
        }
        EXPECT_EQ(sd::count(sd::call::frmditm), r.reads) << r.what << ": the form was read again";
    }
}

}  // namespace
}  // namespace generate_test
