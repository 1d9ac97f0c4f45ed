// Every failure that open and close can meet, through frreccr with the
// services double: the detail code, and that no work block is left behind.
#include "support/form_fixture.h"

namespace {

using services_double::call;

// One scripted result: the service call, what the double makes it return, and the detail that open
// or close must then report. The result needs 32 bits, since one of the success rows below uses
// 70000.
struct service_case {
    call fn;
    int32_t result;
    int16_t detail;
};

// One call of open fails with the given result.
constexpr service_case open_failures[] = {
    {call::frmloadacs, 1, RECCR_ACCESS_FAILED},
    {call::frmloadacs, -1, RECCR_ACCESS_FAILED},
    {call::frmloadacs, -8, RECCR_ACCESS_FAILED},
    {call::fcrmain, -401, RECCR_NO_MEMORY},
    {call::fcrmain, -254, RECCR_READ_FAILED},
    {call::fcrmain, -253, RECCR_FORM_REFUSED},
    {call::fcrmain, -252, RECCR_FORM_UNSUPPORTED},
    {call::fcrmain, -218, RECCR_READ_FAILED},
    {call::fcrmain, -212, RECCR_READ_FAILED},
    {call::fcrmain, -209, RECCR_READ_FAILED},
    {call::fcrmain, -1, RECCR_SERVICE_FAILED},
    {call::fcrmain, -208, RECCR_SERVICE_FAILED},
    {call::fcrmain, -210, RECCR_SERVICE_FAILED},
    {call::fcrmain, -402, RECCR_SERVICE_FAILED},
    {call::fcrmain, -8, RECCR_ACCESS_FAILED},
    {call::frmedchk, -2, RECCR_BAD_LEVEL},
    {call::frmedchk, -3, RECCR_FORM_UNSUPPORTED},
    {call::frmedchk, -8, RECCR_ACCESS_FAILED},
    {call::frmedchk, 0, RECCR_SERVICE_FAILED},
    {call::frmedchk, 2, RECCR_SERVICE_FAILED},
    {call::frmdinit, 0, RECCR_SERVICE_FAILED},
    {call::frmdinit, -1, RECCR_SERVICE_FAILED},
    {call::frmdinit, -8, RECCR_ACCESS_FAILED},
    {call::frflvchk, 0, RECCR_SERVICE_FAILED},
    {call::frflvchk, 2, RECCR_SERVICE_FAILED},
    {call::frflvchk, -8, RECCR_ACCESS_FAILED},
    {call::frmdcst, 0, RECCR_SERVICE_FAILED},
    {call::frmdcst, -1, RECCR_SERVICE_FAILED},
    {call::frmdcst, 2, RECCR_SERVICE_FAILED},
    {call::frmdcst, -8, RECCR_ACCESS_FAILED},
};

class open_failure : public form_fixture {};

// Each row lets the calls before the chosen one succeed, so the table fails open at each of its
// six service calls in turn. The -8 rows give RECCR_ACCESS_FAILED whichever service returns it;
// the meaning of other values depends on the call, as with -1, which is an access failure from
// frmloadacs but a service failure from fcrmain.
TEST_F(open_failure, each_failing_service_result_reports_its_detail_and_frees_the_block) {
    for (const service_case &c : open_failures) {
        SCOPED_TRACE(std::string(services_double::call_name(c.fn)) + " returns " + std::to_string(c.result));
        // The reset drops the previous row's script and call log, so the counts below belong to
        // this row alone.
        services_double::reset().returns(c.fn, c.result);
        // With these header flags a successful open would change the outputs, so finding the
        // markers 77, 9 and 9 afterwards shows that a failed open writes none of them.
        services_double::form().header.attr_flags = HEADER_FORM_FLAG | HEADER_ATTR_PRESENT;
        services_double::form().header.name_flags = HEADER_FORM_NAMES;
        counting_heap::reset();
        // Outputs that only a successful open writes.
        ctl.attr_size = 77;
        ctl.national_names = 9;
        ctl.form_flag = 9;

        EXPECT_EQ(open(), -1);
        EXPECT_EQ(ctl.status, -1);
        EXPECT_EQ(ctl.detail, c.detail);
        EXPECT_EQ(ctl.work, nullptr);
        EXPECT_EQ(counting_heap::live(), 0);
        // The access module is released exactly once, even when frmloadacs itself was the call
        // that failed. fcmfree is not called on these paths, not even after fcrmain succeeded and
        // a later service failed.
        EXPECT_EQ(services_double::count(call::frmdelacs), 1);
        EXPECT_EQ(services_double::count(call::fcmfree), 0);
        EXPECT_EQ(services_double::calls().back().fn, call::frmdelacs);
        // The open stopped at the failing call.
        EXPECT_EQ(services_double::calls()[services_double::calls().size() - 2].fn, c.fn);
        EXPECT_EQ(ctl.attr_size, 77);
        EXPECT_EQ(ctl.national_names, 9);
        EXPECT_EQ(ctl.form_flag, 9);
    }
}

TEST_F(open_failure, success_results_that_are_not_the_usual_value_still_open) {
    // The two calls judge success differently from those compared with one exact value: fcrmain
    // takes these positive results, and frmdinit takes any shown here above 0, while its 0 is a
    // failure in the table above. The detail column is 0 because nothing is reported.
    const service_case successes[] = {
        {call::fcrmain, 1, 0},
        {call::fcrmain, 300, 0},
        {call::frmdinit, 1, 0},
        {call::frmdinit, 70000, 0},
    };
    for (const service_case &c : successes) {
        SCOPED_TRACE(std::string(services_double::call_name(c.fn)) + " returns " + std::to_string(c.result));
        services_double::reset().returns(c.fn, c.result);
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(ctl.status, 0);
        EXPECT_EQ(ctl.detail, 0);
        EXPECT_NE(ctl.work, nullptr);
        // Closing clears work, so the next row starts with a new block and not with a reused one.
        EXPECT_EQ(close(), 0);
    }
}

TEST_F(open_failure, no_memory_for_the_work_block_calls_no_service) {
    // Refuses the first allocation, which is the work block. It is made before any service is
    // called, so there is nothing to release and even frmdelacs must stay out of the log.
    counting_heap::fail_allocation(1);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(ctl.status, -1);
    EXPECT_EQ(ctl.detail, RECCR_NO_MEMORY);
    EXPECT_EQ(ctl.work, nullptr);
    EXPECT_TRUE(services_double::calls().empty());
    EXPECT_EQ(counting_heap::live(), 0);
}

TEST_F(open_failure, a_failed_open_on_a_reused_block_frees_it) {
    ASSERT_EQ(open(), 0);
    // The script applies to the second frmedchk call, so the first open passes and the second
    // fails at its level check on a block that already existed.
    services_double::form().returns(call::frmedchk, 2, -3);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(ctl.detail, RECCR_FORM_UNSUPPORTED);
    EXPECT_EQ(ctl.work, nullptr);
    EXPECT_EQ(counting_heap::live(), 0);
    // The single release comes from the failing open; taking over the block did not make one of
    // its own.
    EXPECT_EQ(services_double::count(call::frmdelacs), 1);
}

class close_failure : public form_fixture {};

// A failed fcmfree is reported but does not stop the close: the access module is still released
// and the block still freed. The caller sees -1 with work already null, so a retry would only get
// RECCR_NO_FORM.
TEST_F(close_failure, a_failing_release_still_frees_everything) {
    constexpr service_case cases[] = {
        {call::fcmfree, -8, RECCR_ACCESS_FAILED},
        {call::fcmfree, -3, RECCR_RELEASE_FAILED},
        {call::fcmfree, 1, RECCR_RELEASE_FAILED},
    };
    for (const service_case &c : cases) {
        SCOPED_TRACE(c.result);
        services_double::reset().returns(c.fn, c.result);
        counting_heap::reset();
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(close(), -1);
        EXPECT_EQ(ctl.status, -1);
        EXPECT_EQ(ctl.detail, c.detail);
        EXPECT_EQ(ctl.work, nullptr);
        EXPECT_EQ(counting_heap::live(), 0);
        std::vector<call> order = services_double::call_order();
        // The last two entries of the log are the release calls. A complete open and close logs
        // eight calls, so stepping back two from the end stays inside the vector.
        std::vector<call> tail(order.end() - 2, order.end());
        EXPECT_EQ(tail, (std::vector<call>{call::fcmfree, call::frmdelacs}));
    }
}

TEST_F(close_failure, the_access_module_result_at_release_is_not_examined) {
    // The same -8 that means RECCR_ACCESS_FAILED from the other services has no effect here,
    // because close ignores what frmdelacs returns.
    form.returns(call::frmdelacs, -8);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(ctl.status, 0);
    EXPECT_EQ(ctl.detail, 0);
    EXPECT_EQ(ctl.work, nullptr);
}

}  // namespace
