// Next-line requests: one line per request from the page, refills only when
// the page is used up, the end of data, and no allocation while lines are
// generated.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "generate/line_delivery.h"
#include "state/work_block.h"
#include "support/counting_heap.h"
#include "support/form_fixture.h"
#include "support/line_modes.h"

namespace generate_test {
namespace {

using sd::item;

class delivery : public form_test {};

class delivery_in_line_modes : public in_both_line_modes<delivery> {};
INSTANTIATE_IN_BOTH_LINE_MODES(delivery_in_line_modes);

// An entry of three lines is handed out over three requests; the request
// after them refills the page and reads the next item.
TEST_P(delivery_in_line_modes, lines_of_one_entry_over_consecutive_requests) {
    const uint8_t long_lines = GetParam();
    sd::reset();
    form.header.name_format = NAME_FORMAT_SINGLE_BYTE;
    form.items = {item(1, sd::alphanumeric, 3).name(sd::plain_single(std::string(48, 'N'))),
                  item(1, sd::alphanumeric, 1).name(sd::plain_single("B"))};
    ctl.national_names = 1;
    ctl.prefix = "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP";
    ctl.prefix_len = 40;
    ctl.long_lines = long_lines;
    open();
    std::string line;
    ASSERT_EQ(next(&line), 0);  // the record entry; reads the first item
    EXPECT_EQ(sd::count(sd::call::frmditm), 1);
    // On fixed lines the 89-byte data-name from column 16 takes two
    // lines, on long lines one; the picture follows on a line of its own.
    int entry_lines = long_lines ? 2 : 3;
    for (int i = 0; i < entry_lines; ++i) {
        ASSERT_EQ(next(&line), 0);
        EXPECT_EQ(ctl.detail, 0);
        EXPECT_EQ(sd::count(sd::call::frmditm), 1) << "line " << i << " comes from the page";
    }
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(sd::count(sd::call::frmditm), 2);
    EXPECT_EQ(line.substr(0, 19), "           02  PPPP");
    close();
}

TEST_F(delivery, line_lengths_of_both_modes) {
    form.items = {item(1, sd::alphanumeric, 10, "CUSTNO")};
    open();
    std::string line;
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.line_len, 80);
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.line_len, 80);
    EXPECT_EQ(line.substr(41), std::string(39, ' ')) << "trailing spaces are part of a fixed line";
    close();

    ctl.long_lines = 1;
    ctl.form_path = "ABCDEFGHI";  // "       01  ABCDEFGHI." is 21 bytes
    open();
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.line_len, 21);
    EXPECT_EQ(out[21], '#') << "the line is not terminated in line_out";
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(ctl.line_len, 41);
    EXPECT_EQ(line, "           02  CUSTNO          PIC X(10).");
}

// After the last line: 0 with detail -4 and no line, on that request and
// every later one, without any further service call.
TEST_F(delivery, end_of_data_repeats_without_service_calls) {
    form.items = {item(1, sd::alphanumeric, 1, "A")};
    open();
    std::string line;
    ASSERT_EQ(next(&line), 0);
    ASSERT_EQ(next(&line), 0);
    ASSERT_EQ(ctl.detail, 0);
    for (int i = 0; i < 3; ++i) {
        ctl.function = RECCR_NEXT_LINE;
        std::memset(out, '#', sizeof out);
        ctl.line_len = 1234;
        size_t calls = sd::calls().size();
        EXPECT_EQ(frreccr(&ctl), 0);
        EXPECT_EQ(ctl.status, 0);
        EXPECT_EQ(ctl.detail, RECCR_END_OF_DATA);
        EXPECT_EQ(ctl.line_len, 1234);
        EXPECT_EQ(out[0], '#');
        if (i > 0) {
            EXPECT_EQ(sd::calls().size(), calls) << "request " << i;
        }
    }
}

// A failed refill leaves the page as it was: the next request tries again.
TEST_F(delivery, failed_refill_is_tried_again) {
    form.items = {item(1, sd::alphanumeric, 1, "A"), item(1, sd::alphanumeric, 1, "B")};
    form.returns(sd::call::frmditm, 2, -8);
    outcome o = convert();
    EXPECT_EQ(o.lines.size(), 2u);
    EXPECT_EQ(o.detail, RECCR_ACCESS_FAILED);
    std::string line;
    ASSERT_EQ(next(&line), 0);
    EXPECT_EQ(line, fixed({{12, "02"}, {16, "B"}, {32, "PIC"}, {36, "X(1)."}}));
}

// A long slot that holds no NUL is handed out up to its 250th byte, never
// further.
TEST(delivery_direct, long_slot_without_nul_stays_within_its_slot) {
    auto work = std::make_unique<travolen::reccr_work>();
    std::memset(work->page_buffer, 'A', 2 * travolen::long_slot);
    work->builder.long_lines = 1;
    // As a refill leaves the slots that no writer ended.
    work->builder.line_end[0] = work->builder.line_end[1] = travolen::long_line_max;
    work->page_fill = 2;
    char out[260];
    std::memset(out, '#', sizeof out);
    reccr_ctl ctl{};
    ctl.work = work.get();
    ctl.long_lines = 1;
    ctl.line_out = out;
    EXPECT_EQ(travolen::deliver_line(&ctl), 0);
    EXPECT_EQ(ctl.line_len, 250);
    EXPECT_EQ(out[249], 'A');
    EXPECT_EQ(out[250], '#');
    EXPECT_EQ(work->page_pos, 1);
}

// Generating lines allocates nothing; only the conversions of names take
// short-lived buffers, all of them released.
TEST_F(delivery, no_allocation_while_lines_are_generated) {
    struct row { const char *what; uint8_t code_set; uint8_t name_format; bool conversions; };
    const row rows[] = {
        {"Shift_JIS names taken as delivered", RECCR_SHIFT_JIS, NAME_FORMAT_NATIONAL, false},
        {"single-byte names", RECCR_UTF8_BE, NAME_FORMAT_SINGLE_BYTE, false},
        {"national names converted", RECCR_UTF8_LE, NAME_FORMAT_COUNTED, true},
    };
    for (const row &r : rows) {
        sd::reset();
        form.header.attr_flags = HEADER_ATTR_PRESENT;
        form.header.name_format = r.name_format;
        std::string name = r.code_set == RECCR_SHIFT_JIS ? hex("8CDA 8B71 0000")
                           : r.name_format == NAME_FORMAT_SINGLE_BYTE ? sd::plain_single("NAME")
                                                                      : sd::counted_national(u"顧客");
        form.items = {item(1, sd::group, 0, "G").name(name),
                      item(2, sd::national, 8, "N").name(name).occurs(3),
                      item(2, sd::numeric, 5, "Z").name(name).decimals(2).is_signed()};
        ctl.code_set = r.code_set;
        ctl.national_names = 1;
        ctl.attr_names = 1;
        ctl.split_national = 1;
        ctl.prefix = "WS";
        ctl.prefix_len = 2;
        open();
        counting_heap::reset();
        int lines = 0;
        std::string line;
        while (next(&line) == 0 && ctl.detail != RECCR_END_OF_DATA) ++lines;
        EXPECT_EQ(ctl.detail, RECCR_END_OF_DATA) << r.what;
        EXPECT_GT(lines, 10) << r.what;
        if (r.conversions) {
            EXPECT_LE(counting_heap::allocations(), sd::count(sd::call::frmditm)) << r.what;
        } else {
            EXPECT_EQ(counting_heap::allocations(), 0) << r.what;
        }
        EXPECT_EQ(counting_heap::live(), 0) << r.what;
        close();
    }
}

}  // namespace
}  // namespace generate_test
