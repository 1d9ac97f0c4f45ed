// The character units of national text in each code set, with its two special
// characters: the full-width space (dropped from data-names) and the national
// hyphen (joins a national prefix to its name).
#ifndef TRAVOLEN_FORMAT_NATIONAL_TEXT_H
#define TRAVOLEN_FORMAT_NATIONAL_TEXT_H

#include <cstdint>
#include <string_view>

#include "travolen.h"

namespace travolen {

// Length in bytes of the character that begins at text, taken from its first
// byte so that no character is ever split: Shift_JIS and EUC-JP lead bytes,
// the single shift 3 of EUC-JP (three bytes), UTF-8 sequences of one to four
// bytes. For a code set without national text every unit is two bytes.
// Inline: with a constant code set it comes down to the comparisons of
// that code set alone.
inline int national_unit_length(const char *text, uint8_t code_set) {
    auto lead = static_cast<unsigned char>(text[0]);
    switch (code_set) {
    case RECCR_SHIFT_JIS:
        return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case RECCR_EUC_JP:
        if (lead == 0x8F) return 3;
        return lead >= 0x80 ? 2 : 1;
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE:
        if (lead >= 0xF0 && lead <= 0xF7) return 4;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xC0 && lead <= 0xDF) return 2;
        return 1;
    default:
        return 2;
    }
}

inline std::string_view full_width_space(uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return "\x81\x40";
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: return "\xE3\x80\x80";
    default: return "\xA1\xA1";
    }
}

// The hyphen; empty for a code set without one.
std::string_view national_hyphen(uint8_t code_set);

// Takes the next run of national text to be written from text: full-width
// spaces ahead of it are skipped, and it holds whole characters up to the
// next full-width space, NUL or single-byte space where a character would
// begin, or a character cut short by one of them. text moves past the run;
// an empty run means the text has ended.
std::string_view next_national_run(const char *&text, uint8_t code_set);

// Rewrites national text in place as the bytes a data-name is written with:
// its runs joined, a NUL behind them. Returns their length.
int make_national_ready(char *text, uint8_t code_set);

// The longest length not above length at which the national text ends on a
// character boundary.
int national_boundary(const char *text, int length, uint8_t code_set);

}  // namespace travolen

#endif
