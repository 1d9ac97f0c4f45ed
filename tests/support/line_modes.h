// Tests that run in both line modes: fixed lines of 80 bytes and long lines.
// A suite's fixture derives from in_both_line_modes<Base>, its tests are
// TEST_P, and INSTANTIATE_IN_BOTH_LINE_MODES(suite) runs each of them twice:
// GetParam() is the control block's long_lines (0, then 1), and the test's
// name ends in /fixed_lines or /long_lines.
#ifndef TRAVOLEN_TESTS_LINE_MODES_H
#define TRAVOLEN_TESTS_LINE_MODES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

template <class Base = ::testing::Test>
class in_both_line_modes : public Base, public ::testing::WithParamInterface<std::uint8_t> {};

inline std::string line_mode_name(const ::testing::TestParamInfo<std::uint8_t> &info) {
    return info.param ? "long_lines" : "fixed_lines";
}

#define INSTANTIATE_IN_BOTH_LINE_MODES(suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(line_modes, suite, ::testing::Values(std::uint8_t{0}, std::uint8_t{1}), \
                             line_mode_name)

#endif
