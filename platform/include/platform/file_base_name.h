// The record's name that the path of a form file gives, when the form is not
// named otherwise. The record library names the record so, and the command
// and the check foretell that name, so there is one rule:
// the path's last part (after its last "/", "\" or ":"), up to its first
// space, period or NUL.
#ifndef TRAVOLEN_PLATFORM_FILE_BASE_NAME_H
#define TRAVOLEN_PLATFORM_FILE_BASE_NAME_H

#include <cstddef>
#include <string_view>

namespace travolen::platform {

// Bytes of the character at text[at] in the ANSI code page in effect: 2 for
// a lead byte with a byte after it, else 1.
std::size_t ansi_character_bytes(std::string_view text, std::size_t at);

// The base name of the path. With ansi_lead_bytes the path is in the ANSI
// code page: a double-byte character counts whole, so that its second byte
// (which may be "\" or any other of the bytes above) neither separates nor
// ends the name. Without, every byte counts alone, as in UTF-8, whose
// multibyte characters hold none of those bytes.
std::string_view file_base_name(std::string_view path, bool ansi_lead_bytes);

}  // namespace travolen::platform

#endif
