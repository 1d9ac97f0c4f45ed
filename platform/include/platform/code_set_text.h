// The characters of text written in a code set of the record library
// (travolen.h's RECCR_EUC_JP, RECCR_SHIFT_JIS, RECCR_UTF8_BE, RECCR_UTF8_LE):
// how many bytes the character that begins with a byte takes. The record
// library, the copybook library and the command all count characters this
// one way, so that none of them splits a character that another keeps whole.
#ifndef TRAVOLEN_PLATFORM_CODE_SET_TEXT_H
#define TRAVOLEN_PLATFORM_CODE_SET_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// Bytes of the valid character of the code set that begins at text[at]
// (at < text.size()), or 0 when none begins there: a byte that begins no
// character, a lead byte whose following bytes are not its character's, a
// character cut short by the end of the text. The character's length is
// character_bytes' above; what is valid besides:
// - Shift_JIS: alone, 00-7F and A1-DF; a lead byte followed by 40-7E or
//   80-FC (80, A0 and FD-FF begin nothing);
// - EUC-JP: 8E followed by A1-DF, 8F by two of A1-FE, A1-FE by A1-FE (other
//   bytes from 80 begin nothing);
// - UTF-8: the shortest form of U+0000 to U+10FFFF, surrogates excluded;
// - a code set without national text: every byte alone.
std::size_t valid_character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set);

}  // namespace travolen::platform

#endif
