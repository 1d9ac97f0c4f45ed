// A prefix belongs to a data-name: an entry that has none (no item name, and
// no form name where the form's names are used) is written without the
// prefix and without its hyphen, which alone would be no COBOL word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace generate_test {
namespace {

using sd::item;

class prefix_without_name : public form_test {};

TEST_F(prefix_without_name, gets_no_prefix) {
    struct row { const char *what; bool after; bool form_names; };
    const row rows[] = {
        {"prefix in front", false, false},
        {"prefix after", true, false},
        {"form names, none given", false, true},
    };
    for (const row &r : rows) {
        close();
        sd::reset();
        form.items = {item(1, sd::alphanumeric, 2, "").type(0x02), item(1, sd::alphanumeric, 3, "B").type(0x02)};
        ctl.prefix = "WS";
        ctl.prefix_len = 2;
        ctl.prefix_after = r.after ? 1 : 0;
        ctl.national_names = r.form_names ? 1 : 0;
        std::vector<std::string> expected = {
            fixed({{12, "02"}, {25, "PIC"}, {29, "X(2)."}}),
            fixed({{12, "02"}, {16, r.after ? "B-WS" : "WS-B"}, {25, "PIC"}, {29, "X(3)."}}),
        };
        if (r.form_names) expected.pop_back();  // B has no form name either
        std::vector<std::string> got = item_lines();
        if (r.form_names) got.resize(1);
        EXPECT_EQ(got, expected) << r.what;
    }
}

}  // namespace
}  // namespace generate_test
