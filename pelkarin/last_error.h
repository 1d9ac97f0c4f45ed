// The last failure of a service call, one per thread: its faults as records
// (pelkarin_last_faults()) and the text that joins them, one line a fault
// (pelkarin_last_error()). Both are written here from the same faults, so a
// fault's line is always "FILE:LINE:COLUMN: " and its record's text.
#ifndef PELKARIN_LAST_ERROR_H
#define PELKARIN_LAST_ERROR_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelkarin.h"

namespace pelkarin {

// The records that pelkarin_last_faults() hands out hold a pointer: their
// layout is pinned for 32-bit (Windows) and 64-bit builds.
static_assert(offsetof(pelkarin_fault, place) == 0 && offsetof(pelkarin_fault, text) == 8,
              "a fault's place, then its text");
static_assert(sizeof(pelkarin_fault) == (sizeof(void *) == 8 ? 16 : 12), "pelkarin_fault: a place and a pointer");
static_assert(offsetof(pelkarin_faults, count) == 0 && offsetof(pelkarin_faults, more) == 4 &&
                  offsetof(pelkarin_faults, fault) == 8 &&
                  offsetof(pelkarin_faults, stop) == (sizeof(void *) == 8 ? 328 : 248) &&
                  sizeof(pelkarin_faults) == (sizeof(void *) == 8 ? 344 : 260),
              "pelkarin_faults: count, more, 20 faults, the stop");

// One fault of a form file: where it stands (0 0: nowhere in the file, as
// when it cannot be opened) and what is wrong.
struct form_fault {
    pelkarin_place place{};
    std::string text;
};

// The faults of a refused form file.
struct form_faults {
    std::vector<form_fault> told;    // in the order of the file, PELKARIN_FAULTS_TOLD at most
    std::optional<form_fault> stop;  // where reading stopped, when more faults followed
};

// Each of these replaces what the thread kept before. They never allocate,
// so that a failure can be reported when memory runs out.
void clear_last_error();
// A refused call, not about a place in a file: its one fault, without a
// place, and the message are "SERVICE: WHAT".
void set_call_failure(std::string_view service, std::string_view what);
// A refused form file: a line "FILE:LINE:COLUMN: TEXT" for each fault
// ("FILE: TEXT" for one without a place), then the stop's.
void set_form_faults(std::string_view file, const form_faults &faults);

}  // namespace pelkarin

#endif
