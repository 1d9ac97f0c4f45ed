// Text shown to people and programs, escaped once for each kind of output,
// so that every message of the libraries and the command agrees:
// - a message is one line: a name or a file name that holds a newline or
//   another control character must neither break it nor play tricks on the
//   terminal;
// - a JSON string is valid JSON whatever the text holds.
#ifndef TRAVOLEN_PLATFORM_SHOWN_TEXT_H
#define TRAVOLEN_PLATFORM_SHOWN_TEXT_H

#include <cstdint>
#include <string>
#include <string_view>

namespace travolen::platform {

// A control character: 0x00-0x1F or 0x7F. It would break a message, a
// record's line or a file name, and is shown escaped.
constexpr bool is_control_character(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The text with each control character written as an escape: "\n", "\r",
// "\t", else "\xHH" (01-1F, 7F). Other bytes stay as they are, so that the
// text of a text already shown so is the same.
std::string one_line(std::string_view text);

// One byte of a message as one_line shows it, appended to out.
void append_one_line(std::string &out, unsigned char byte);
// A byte as the escape "\xHH", appended to out.
void append_byte_escape(std::string &out, unsigned char byte);

// The text as a message quotes a name: in double quotes, shown on one line.
std::string quoted_one_line(std::string_view text);
// A name written in a code set (travolen.h's RECCR_ values) as a message
// quotes it: as above, and each byte that is part of no valid character of
// the code set (platform/code_set_text.h) as "\xHH", so that the message is
// valid text of the code set whatever the name holds.
std::string quoted_one_line(std::string_view text, std::uint8_t code_set);

// The text as a JSON string, quotes included: '"' and '\' escaped, "\n" and
// "\t", every other control character (and 7F) as "\u00HH". Other bytes
// stay as they are (UTF-8 text stays UTF-8).
std::string json_string(std::string_view text);
void append_json_string(std::string &out, std::string_view text);

}  // namespace travolen::platform

#endif
