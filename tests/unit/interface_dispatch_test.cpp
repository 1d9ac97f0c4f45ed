// frreccr's dispatch: function codes, and requests without a form.
#include <cstring>

#include "support/form_fixture.h"

namespace {

using services_double::call;

class dispatch : public form_fixture {};

// A bad function code is told apart by its pair of results: the call returns -1, yet status ends
// at 0, not at -1 as it does when there is no form.
TEST_F(dispatch, unknown_function_codes_touch_nothing) {
    for (uint8_t code : {0, 4, 255}) {
        SCOPED_TRACE(code);
        services_double::reset();
        reccr_ctl before{};
        // The fill gives every byte, padding and pointers included, a known non-zero value, so a
        // single changed byte shows in the memcmp below. The pointers are junk as well, so a bad
        // code must be refused before any of them is followed.
        std::memset(&before, 0x5a, sizeof before);
        before.function = code;
        before.status = 7;
        before.detail = 9;
        reccr_ctl after = before;
        EXPECT_EQ(frreccr(&after), -1);
        EXPECT_EQ(after.status, 0);
        EXPECT_EQ(after.detail, RECCR_BAD_FUNCTION);
        // Everything but status and detail is as it was.
        after.status = before.status;
        after.detail = before.detail;
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
        EXPECT_TRUE(services_double::calls().empty());
        EXPECT_EQ(counting_heap::allocations(), 0);
    }
}

TEST_F(dispatch, next_line_and_close_without_a_form_report_no_form) {
    for (uint8_t code : {RECCR_NEXT_LINE, RECCR_CLOSE}) {
        SCOPED_TRACE(code);
        // 33 is only a marker: a refused request must leave the caller's line length alone.
        ctl.line_len = 33;
        EXPECT_EQ(request(code), -1);
        EXPECT_EQ(ctl.status, -1);
        EXPECT_EQ(ctl.detail, RECCR_NO_FORM);
        EXPECT_EQ(ctl.line_len, 33);
        EXPECT_EQ(ctl.work, nullptr);
    }
    EXPECT_TRUE(services_double::calls().empty());
    // The failure does not carry over into the next call.
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(ctl.status, 0);
    EXPECT_EQ(ctl.detail, 0);
}

TEST_F(dispatch, open_then_close_then_close_again) {
    ASSERT_EQ(open(), 0);
    EXPECT_NE(ctl.work, nullptr);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(ctl.status, 0);
    EXPECT_EQ(ctl.detail, 0);
    EXPECT_EQ(ctl.work, nullptr);
    EXPECT_EQ(counting_heap::live(), 0);
    // The first close set work to null, so the second finds no form and cannot free the block
    // twice.
    EXPECT_EQ(close(), -1);
    EXPECT_EQ(ctl.detail, RECCR_NO_FORM);
}

}  // namespace
