// A gtest fixture that drives frreccr over the services double and the
// counting heap. Each test starts from a fresh script and heap count, and a
// form still open at the end is closed, so that nothing leaks.
//
//     TEST_F(form_fixture, example) {
//         form.items = {item(1, numeric, 7, "CUSTNO")};
//         ASSERT_EQ(open(), 0);
//         EXPECT_EQ(lines(), (std::vector<std::string>{...}));
//     }
#ifndef TRAVOLEN_FORM_FIXTURE_H
#define TRAVOLEN_FORM_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services_double.h"
#include "support/counting_heap.h"
#include "travolen.h"

class form_fixture : public ::testing::Test {
protected:
    services_double::script &form = services_double::reset();
    reccr_ctl ctl{};
    char line[256]{};

    form_fixture() {
        counting_heap::reset();
        ctl.form_path = "ORDER.frm";
        ctl.code_set = RECCR_UTF8_LE;
        ctl.line_out = line;
    }

    ~form_fixture() override {
        if (ctl.work != nullptr) close();
    }

    int16_t request(uint8_t function) {
        ctl.function = function;
        return frreccr(&ctl);
    }
    int16_t open() { return request(RECCR_OPEN); }
    int16_t next() { return request(RECCR_NEXT_LINE); }
    int16_t close() { return request(RECCR_CLOSE); }

    // The line that the last next-line request delivered.
    std::string delivered() const { return std::string(line, ctl.line_len); }

    // Every line up to the end of data (at most limit lines); stops at the
    // first failure, which the test then reads from ctl.
    std::vector<std::string> lines(int limit = 10000) {
        std::vector<std::string> out;
        while (static_cast<int>(out.size()) < limit) {
            int16_t r = next();
            if (r != 0 || ctl.detail == RECCR_END_OF_DATA) break;
            out.push_back(delivered());
        }
        return out;
    }
};

#endif
