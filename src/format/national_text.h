// National text in each code set (platform/code_set_text.h counts its
// characters): its two special characters, the full-width space (dropped from
// data-names) and the national hyphen (joins a national prefix to its name),
// and where it ends on a character boundary.
#ifndef TRAVOLEN_FORMAT_NATIONAL_TEXT_H
#define TRAVOLEN_FORMAT_NATIONAL_TEXT_H

#include <cstdint>
#include <string_view>

#include "travolen.h"

namespace travolen {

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
