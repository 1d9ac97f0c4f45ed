// The character units of national text in each code set, with its two special
// characters: the full-width space (dropped from data-names) and the national
// hyphen (joins a national prefix to its name).
#ifndef TRAVOLEN_FORMAT_NATIONAL_TEXT_H
#define TRAVOLEN_FORMAT_NATIONAL_TEXT_H

#include <cstdint>
#include <string_view>

namespace travolen {

// Length in bytes of the character that begins at text, taken from its first
// byte so that no character is ever split: Shift_JIS and EUC-JP lead bytes,
// the single shift 3 of EUC-JP (three bytes), UTF-8 sequences of one to four
// bytes. For a code set without national text every unit is two bytes.
int national_unit_length(const char *text, uint8_t code_set);

std::string_view full_width_space(uint8_t code_set);

// The hyphen as NUL-terminated text; empty for a code set without one.
const char *national_hyphen(uint8_t code_set);

// The longest length not above length at which the national text ends on a
// character boundary.
int national_boundary(const char *text, int length, uint8_t code_set);

}  // namespace travolen

#endif
