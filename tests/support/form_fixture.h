// The gtest fixtures that drive frreccr over the services double and the
// counting heap. Each test starts from a fresh script and heap count, and a
// form still open at the end is closed, so that nothing leaks.
//
// form_fixture returns every request's result to the test:
//
//     TEST_F(form_fixture, example) {
//         form.items = {item(1, numeric, 7, "CUSTNO")};
//         ASSERT_EQ(open(), 0);
//         EXPECT_EQ(lines(), (std::vector<std::string>{...}));
//     }
//
// generate_test::form_test, for the generation tests, opens the scripted
// form or fails the test, and collects the delivered lines; expected lines
// are written as texts at columns (counted from 1).
#ifndef TRAVOLEN_FORM_FIXTURE_H
#define TRAVOLEN_FORM_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services_double.h"
#include "support/counting_heap.h"
#include "travolen.h"

class form_fixture : public ::testing::Test {
protected:
    services_double::script &form = services_double::reset();
    reccr_ctl ctl{};
    char out[256]{};

    form_fixture() {
        counting_heap::reset();
        ctl.form_path = "ORDER.frm";
        ctl.code_set = RECCR_UTF8_LE;
        ctl.line_out = out;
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
    std::string delivered() const { return std::string(out, ctl.line_len); }

    // Every line up to the end of data (at most limit lines); stops at the
    // first failure, which the test then reads from ctl.
    std::vector<std::string> lines(int limit = 10000) {
        std::vector<std::string> lines;
        while (static_cast<int>(lines.size()) < limit) {
            int16_t r = next();
            if (r != 0 || ctl.detail == RECCR_END_OF_DATA) break;
            lines.push_back(delivered());
        }
        return lines;
    }
};

namespace generate_test {

namespace sd = services_double;

struct at {
    int column;  // 1-based
    std::string_view text;
};

// An 80-byte fixed line with the texts at their columns, spaces elsewhere.
inline std::string fixed(std::initializer_list<at> parts) {
    std::string line(80, ' ');
    for (const at &p : parts) line.replace(static_cast<size_t>(p.column - 1), p.text.size(), p.text);
    return line;
}

// A long line: the same, ending after the last text.
inline std::string long_line(std::initializer_list<at> parts) {
    std::string line;
    for (const at &p : parts) {
        size_t end = static_cast<size_t>(p.column - 1) + p.text.size();
        if (line.size() < end) line.resize(end, ' ');
        line.replace(static_cast<size_t>(p.column - 1), p.text.size(), p.text);
    }
    return line;
}

// Hexadecimal bytes, for national text in expectations.
inline std::string hex(std::string_view digits) {
    std::string out;
    int high = -1;
    for (char c : digits) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

struct outcome {
    std::vector<std::string> lines;
    int16_t result = 0;  // of the last request
    int16_t status = 0;
    int16_t detail = 0;
};

class form_test : public form_fixture {
protected:
    form_test() {
        ctl.form_path = "C:\\forms\\ORDER.def";
        ctl.code_set = RECCR_UTF8_BE;
    }

    // Opens the scripted form; the test fails when open does.
    void open() { ASSERT_EQ(form_fixture::open(), 0) << "detail " << ctl.detail; }

    // One next-line request on a line buffer filled with '#'; the line when
    // one was delivered. No byte of the buffer past the line may change (not
    // one when no line is delivered).
    int16_t next(std::string *line = nullptr) {
        std::memset(out, '#', sizeof out);
        ctl.line_len = 0xFFFF;
        int16_t result = form_fixture::next();
        const bool delivered_one = result == 0 && ctl.detail != RECCR_END_OF_DATA;
        const size_t kept_from = delivered_one ? std::min<size_t>(ctl.line_len, sizeof out) : 0;
        for (size_t at = kept_from; at < sizeof out; ++at) {
            if (out[at] != '#') {
                ADD_FAILURE() << "byte " << at << " of the line buffer past the " << kept_from << " bytes delivered changed";
                break;
            }
        }
        if (line != nullptr && delivered_one) *line = delivered();
        return result;
    }

    // Closes the form when one is open.
    void close() {
        if (ctl.work != nullptr) form_fixture::close();
    }

    // Opens the form and takes every line up to the end of data or a failure.
    outcome convert() {
        outcome o;
        open();
        if (ctl.work == nullptr) return o;
        for (int guard = 0; guard < 100000; ++guard) {
            std::string line;
            o.result = next(&line);
            o.status = ctl.status;
            o.detail = ctl.detail;
            if (o.result != 0 || ctl.detail == RECCR_END_OF_DATA) break;
            o.lines.push_back(line);
        }
        return o;
    }

    // The lines of the items only: the record entry dropped.
    std::vector<std::string> item_lines() {
        outcome o = convert();
        EXPECT_EQ(o.detail, RECCR_END_OF_DATA);
        if (!o.lines.empty()) o.lines.erase(o.lines.begin());
        return o.lines;
    }
};

}  // namespace generate_test

#endif
