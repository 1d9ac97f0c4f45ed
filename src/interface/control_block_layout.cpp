// The control block's layout is part of the library's binary interface:
// callers built separately read and write it by offset. These checks pin it
// for 4-byte pointers (32-bit Windows) and 8-byte pointers (64-bit builds).
#include <cstddef>

#include "travolen.h"

namespace {

constexpr bool ptr32 = sizeof(void *) == 4;

#define CTL_AT(field, off32, off64) \
    static_assert(offsetof(reccr_ctl, field) == (ptr32 ? (off32) : (off64)), "reccr_ctl." #field)

static_assert(sizeof(reccr_ctl) == (ptr32 ? 56 : 88), "sizeof reccr_ctl");
CTL_AT(work, 0, 0);
CTL_AT(form_param, 4, 8);
CTL_AT(function, 8, 12);
CTL_AT(reserved_9, 9, 13);
CTL_AT(status, 10, 14);
CTL_AT(detail, 12, 16);
CTL_AT(reserved_14, 14, 18);
CTL_AT(line_out, 16, 24);
CTL_AT(line_len, 20, 32);
CTL_AT(long_lines, 22, 34);
CTL_AT(reserved_23, 23, 35);
CTL_AT(form_path, 24, 40);
CTL_AT(attr_size, 28, 48);
CTL_AT(mode1_only, 30, 50);
CTL_AT(national_names, 31, 51);
CTL_AT(form_flag, 32, 52);
CTL_AT(attr_names, 33, 53);
CTL_AT(split_national, 34, 54);
CTL_AT(kind8_alnum, 35, 55);
CTL_AT(prefix_len, 36, 56);
CTL_AT(reserved_38, 38, 58);
CTL_AT(prefix, 40, 64);
CTL_AT(reserved_44, 44, 72);
CTL_AT(prefix_national, 48, 76);
CTL_AT(prefix_after, 49, 77);
CTL_AT(code_set, 50, 78);
CTL_AT(read_option, 51, 79);
CTL_AT(access_param, 52, 80);

#undef CTL_AT

}  // namespace
