// What every conversion must keep, whatever the form file holds: the codes
// that frreccr reports, the shape of each delivered line, the fields of the
// control block that the library must leave alone, and the level structure
// of the record. A broken invariant prints what broke and aborts, so that
// libFuzzer keeps the input.
#ifndef TRAVOLEN_FUZZ_INVARIANTS_H
#define TRAVOLEN_FUZZ_INVARIANTS_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "travolen.h"

namespace fuzz {

[[noreturn]] void broken(const char *what, long value = 0);

// The result, status and detail of one request, by function, against the
// detail codes of travolen.h. Returns what the request did.
enum class outcome { done, line, end_of_data, failed };
outcome check_codes(const reccr_ctl &ctl, int16_t result);

// The fields that the caller owns (in) and the reserved ones must be as
// before the request; national_names may only become 1, and only by open.
void check_untouched(const reccr_ctl &before, const reccr_ctl &after);

// A fixed line: 80 bytes, columns 1-6 and 73-80 blank, column 7 blank or the
// continuation hyphen. A long line: 1 to 250 bytes without a NUL.
void check_line(std::string_view line, bool long_lines);

// The levels of the record's entries: one 01 entry, first; each later entry
// at most one level below the one before it. Lines that continue an entry
// (a hyphen in column 7, or clauses moved to the next line) carry no level.
void check_levels(const std::vector<std::string> &lines);

}  // namespace fuzz

#endif
