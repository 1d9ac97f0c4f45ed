// The characters of text written in a code set of the record library
// (travolen.h's RECCR_EUC_JP, RECCR_SHIFT_JIS, RECCR_UTF8_BE, RECCR_UTF8_LE):
// how many bytes the character that begins with a byte takes. The record
// library, the copybook library and the command all count characters this
// one way, so that none of them splits a character that another keeps whole.
#ifndef TRAVOLEN_PLATFORM_CODE_SET_TEXT_H
#define TRAVOLEN_PLATFORM_CODE_SET_TEXT_H

#include <cstdint>

#include "travolen.h"

namespace travolen::platform {

// Bytes of the character whose first byte is lead:
// - Shift_JIS (code page 932): 2 for the lead bytes 81-9F and E0-FC, else 1
//   (ASCII, half-width katakana A1-DF, and the bytes 80, A0, FD-FF, which the
//   code page reads alone);
// - EUC-JP: 3 for the single shift 3 (8F), 2 for every other byte from 80,
//   else 1;
// - UTF-8: 4 for F0-F7, 3 for E0-EF, 2 for C0-DF, else 1 (a stray
//   continuation byte or a byte no UTF-8 text holds counts alone);
// - a code set without national text: 2 (every unit is two bytes).
// Inline: the record library asks it for every character it writes.
inline int character_bytes(unsigned char lead, std::uint8_t code_set) {
    // ASCII is tested first: it is most of what the libraries write.
    switch (code_set) {
    case RECCR_SHIFT_JIS:
        if (lead < 0x81) return 1;
        return lead <= 0x9F || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case RECCR_EUC_JP:
        if (lead < 0x80) return 1;
        return lead == 0x8F ? 3 : 2;
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE:
        if (lead < 0xC0) return 1;
        if (lead < 0xE0) return 2;
        if (lead < 0xF0) return 3;
        return lead <= 0xF7 ? 4 : 1;
    default:
        return 2;
    }
}

}  // namespace travolen::platform

#endif
