/*
 * Answers the form service calls from one borrowed form and one shared cursor: c_fcrmain rewinds
 * the cursor, and each c_frmditm call then delivers the next item.
 */
#include "memory_services.h"

#include <algorithm>
#include <cstring>

namespace bench {

namespace {

// Not owned: the form must outlive its use, and use_form must come before c_frmdcst or c_frmditm,
// which dereference it unchecked.
const memory_form *current = nullptr;
std::size_t cursor = 0;

void put_name(char *buffer, const std::string &raw) {
    // Copies no terminator, and bytes past a shorter name keep their old contents.
    std::memcpy(buffer, raw.data(), std::min<std::size_t>(raw.size(), NAME_BUFFER_SIZE));
}

}  // namespace

void use_form(const memory_form *form) { current = form; }

}  // namespace bench

using bench::current;
using bench::cursor;

extern "C" {

int16_t c_frmloadacs(access_block *) { return 0; }
int16_t c_frmdelacs(access_block *) { return 0; }

int16_t c_fcrmain(fcr_parm_a *, fcr_parm_b *b, fcr_parm_c *, unsigned char, access_block *) {
    cursor = 0;
    static_cast<form_work *>(b->form_work)->form_handle = 1;
    return 0;
}

int16_t c_frmedchk(form_block *, access_block *) { return 1; }
int32_t c_frmdinit(form_block *, access_block *) { return 1; }
int16_t c_frflvchk(int, int, access_block *) { return 1; }

int16_t c_frmdcst(int, form_block *form, char *name_buffer, access_block *) {
    *form->header = current->header;
    bench::put_name(name_buffer, current->record_name);
    return 1;
}

int16_t c_frmditm(int, form_block *form, char *name_buffer, int, access_block *) {
    // With three items, the fourth call and later ones return -1 until c_fcrmain rewinds.
    if (cursor >= current->items.size()) return -1;
    const bench::memory_item &item = current->items[cursor++];
    *form->item = item.info;
    bench::put_name(name_buffer, item.raw_name);
    return 1;
}

int16_t c_fcmfree(fcr_parm_b *, fcr_parm_c *, unsigned char, access_block *) { return 0; }

}  // extern "C"
