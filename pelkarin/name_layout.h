// A name of the form in the layout that form header byte 14 selects and in
// the encoding of the code set: Shift_JIS for code set 4, UTF-16LE for every
// other one.
#ifndef PELKARIN_NAME_LAYOUT_H
#define PELKARIN_NAME_LAYOUT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "form_definition.h"

namespace pelkarin {

enum class name_kind : unsigned char { national, single_byte };

// Header byte 14.
constexpr std::uint8_t layout_national = NAME_FORMAT_NATIONAL;
constexpr std::uint8_t layout_single_byte = NAME_FORMAT_SINGLE_BYTE;
constexpr std::uint8_t layout_counted = NAME_FORMAT_COUNTED;

// Writes the UTF-8 name in its layout into out, for the code set of the
// read (fcr_parm_a byte 21). A single-byte name must be ASCII (the caller
// checks). Returns "" on success, or what keeps the name from being delivered
// whole: a character that Shift_JIS lacks (code set 4) or that has no EUC-JP
// form for the record library to write (code set 3), or a name longer than
// its destination.
//
// Plain layouts: the text, then a zero byte (single-byte or Shift_JIS text)
// or a zero 16-bit unit (UTF-16LE); an empty name is two zero bytes.
// Counted layout: length byte, flag byte (0 national, 1 single-byte), text;
// an empty name is 00, flag, 00.
std::string encode_name(std::string_view utf8, name_kind kind, std::uint8_t layout, std::uint8_t code_set,
                        delivered_name &out);

}  // namespace pelkarin

#endif
