/*
 * Turns each rule of a conversion into a test that ends the process at the first violation. For
 * each request, one check sorts the returned codes into an outcome and another compares the
 * control block with a copy taken before the call. Lines are judged one at a time for their shape,
 * while the level check needs the whole record in delivery order, because each entry is measured
 * against the one before it. No state is kept between calls.
 */
#include "invariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// Callers depend on this not returning: check_line indexes the line right after its size test, and
// the next-line case of check_codes would otherwise run on into the default case.
void broken(const char *what, long value) {
    std::fprintf(stderr, "invariant broken: %s (%ld)\n", what, value);
    std::abort();
}

namespace {

// RECCR_BAD_FUNCTION is absent here, so check_codes suits only requests whose function is 1, 2 or
// 3.
bool is_failure_detail(int16_t detail) {
    switch (detail) {
    case RECCR_NO_FORM: case RECCR_READ_FAILED: case RECCR_NO_ITEMS: case RECCR_BAD_LEVEL:
    case RECCR_ACCESS_FAILED: case RECCR_NO_MEMORY: case RECCR_RELEASE_FAILED:
    case RECCR_SERVICE_FAILED: case RECCR_FORM_REFUSED: case RECCR_FORM_UNSUPPORTED:
        return true;
    default:
        return false;
    }
}

// The column (offset) at which the digits of a level number stand.
int level_offset(int level) { return level == 1 ? 7 : level <= 8 ? level + 9 : 18; }

}  // namespace

outcome check_codes(const reccr_ctl &ctl, int16_t result) {
    if (result != 0 && result != -1) broken("result is neither 0 nor -1", result);
    if (result == -1) {
        if (ctl.status != -1) broken("a failure without status -1", ctl.status);
        if (!is_failure_detail(ctl.detail)) broken("a failure with a detail code outside the list", ctl.detail);
        return outcome::failed;
    }
    switch (ctl.function) {
    case RECCR_NEXT_LINE:
        if (ctl.status == 0 && ctl.detail == RECCR_OK) return outcome::line;
        // A prefix of the other kind sets status -1 although the line was delivered, so it counts
        // as a line and the caller's loop goes on.
        if (ctl.status == -1 && ctl.detail == RECCR_PREFIX_KIND) return outcome::line;
        if (ctl.status == 0 && ctl.detail == RECCR_END_OF_DATA) return outcome::end_of_data;
        // Status and detail share one number: status -1 with detail -12 prints as -1012.
        broken("next line: result 0 with an unexpected status/detail", ctl.status * 1000L + ctl.detail);
    default:
        if (ctl.status != 0 || ctl.detail != 0) broken("success with status or detail set", ctl.detail);
        return outcome::done;
    }
}

void check_untouched(const reccr_ctl &before, const reccr_ctl &after) {
// Compares bytes, which serves arrays and scalars alike; for a pointer field only the address is
// compared, not the text behind it.
#define SAME(field) \
    if (std::memcmp(&before.field, &after.field, sizeof before.field) != 0) broken("the library wrote " #field)
    SAME(form_param); SAME(function); SAME(reserved_9); SAME(reserved_14); SAME(line_out);
    SAME(long_lines); SAME(reserved_23); SAME(form_path); SAME(mode1_only); SAME(attr_names);
    SAME(split_national); SAME(kind8_alnum); SAME(prefix_len); SAME(reserved_38); SAME(prefix);
    SAME(reserved_44); SAME(prefix_national); SAME(prefix_after); SAME(code_set); SAME(read_option);
    SAME(access_param);
#undef SAME
    // An open may turn 0 or 2 into 1, but a change from 1 to 0 breaks the rule even there.
    if (after.national_names != before.national_names &&
        (before.function != RECCR_OPEN || after.national_names != 1)) {
        broken("national_names changed other than to 1 by open", after.national_names);
    }
}

void check_line(std::string_view line, bool long_lines) {
    if (long_lines) {
        if (line.empty() || line.size() > 250) broken("long line length", static_cast<long>(line.size()));
        if (line.find('\0') != std::string_view::npos) broken("a NUL inside a long line");
        return;
    }
    if (line.size() != 80) broken("fixed line length", static_cast<long>(line.size()));
    for (int i = 0; i < 6; ++i)
        if (line[i] != ' ') broken("text in columns 1-6", i + 1);
    if (line[6] != ' ' && line[6] != '-') broken("column 7 is neither blank nor a hyphen");
    for (int i = 72; i < 80; ++i)
        if (line[i] != ' ') broken("text in columns 73-80", i + 1);
}

void check_levels(const std::vector<std::string> &lines) {
    int previous = 0;
    for (const std::string &line : lines) {
        // Eleven bytes are the least an entry needs: level 01 at offsets 7 and 8, then two blanks
        // at 9 and 10.
        if (line.size() < 11 || line[6] == '-') continue;
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || first > 18) continue;
        auto digit = [&](std::size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
        // Clauses moved to a further line stand from column 25 on; only a
        // period moved down stands at the data-name's column.
        if (!digit(first)) {
            if (line[first] != '.') broken("text before column 20 that is no level number",
                                           static_cast<long>(first + 1));
            continue;
        }
        if (!digit(first + 1)) broken("a level number of one digit", static_cast<long>(first + 1));
        // The digit just found at first + 1 proves that first + 2 is at most the line's size, so
        // compare cannot throw; a line ending there simply compares unequal.
        if (line.compare(first + 2, 2, "  ") != 0) broken("a level number not followed by two blanks");
        int level = (line[first] - '0') * 10 + (line[first + 1] - '0');
        if (level < 1) broken("level 00");
        // Level 05 must start at offset 14, and 09 and all deeper levels share offset 18.
        if (static_cast<int>(first) != level_offset(level)) broken("a level number out of its column", level);
        if (previous == 0 && level != 1) broken("the first entry is not level 01", level);
        if (previous != 0 && level == 1) broken("a second 01 entry");
        // After 03, an 04 or a return to 02 passes, but 05 does not.
        if (previous != 0 && level > previous + 1) broken("a level more than one below the entry before", level);
        previous = level;
    }
    // An empty list passes, since a request can reach the end of data without a line.
    if (!lines.empty() && previous == 0) broken("a record without a level-01 entry");
}

}  // namespace fuzz
