// A small fixture for the generation tests: scripts a form on the services
// double, opens it through frreccr and collects the delivered lines.
// Expected lines are written as texts at columns (counted from 1).
#ifndef TRAVOLEN_TESTS_GENERATE_FORM_H
#define TRAVOLEN_TESTS_GENERATE_FORM_H

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "double/services_double.h"
#include "travolen.h"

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

class form_test : public ::testing::Test {
protected:
    reccr_ctl ctl{};
    char out[256]{};
    sd::script &form = sd::reset();

    form_test() {
        ctl.form_path = "C:\\forms\\ORDER.def";
        ctl.code_set = RECCR_UTF8_BE;
        ctl.line_out = out;
    }
    ~form_test() override { close(); }

    void close() {
        if (ctl.work != nullptr) {
            ctl.function = RECCR_CLOSE;
            frreccr(&ctl);
        }
    }

    // Opens the scripted form; the test fails when open does.
    void open() {
        ctl.function = RECCR_OPEN;
        ASSERT_EQ(frreccr(&ctl), 0) << "detail " << ctl.detail;
    }

    // One next-line request; the line when one was delivered.
    int16_t next(std::string *line = nullptr) {
        ctl.function = RECCR_NEXT_LINE;
        std::memset(out, '#', sizeof out);
        ctl.line_len = 0xFFFF;
        int16_t result = frreccr(&ctl);
        if (line != nullptr && result == 0 && ctl.detail != RECCR_END_OF_DATA) line->assign(out, ctl.line_len);
        return result;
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
