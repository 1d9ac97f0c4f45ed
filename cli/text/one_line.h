// Text shown in the command's messages on one line: a file name (or a
// message that quotes one) may hold a newline or another control character,
// which would break the message or play tricks on the terminal.
#ifndef TRAVOLEN_CLI_TEXT_ONE_LINE_H
#define TRAVOLEN_CLI_TEXT_ONE_LINE_H

#include <string>
#include <string_view>

#include "platform/shown_text.h"

namespace travolen::cli {

// The text with each control character written as an escape: "\n", "\r",
// "\t", else "\xHH" (0x01-0x1F, 0x7F); so is each byte that begins no
// character of the encoding messages are shown in (the locale's; UTF-8 on
// Windows). Other bytes stay as they are, so that the text of a text already
// shown so is the same.
// A control character (platform/shown_text.h has the rule): it would break a
// message, a record's line or a file name, and is shown escaped.
using platform::is_control_character;
bool holds_control_character(std::string_view text);

// What is escaped besides the control characters.
enum class Escape {
    invalid_bytes,  // bytes that begin no character of the messages' encoding
    nothing_more    // none: the text is in the record's encoding (-e), shown as written
};
std::string one_line(std::string_view text, Escape escape = Escape::invalid_bytes);

}  // namespace travolen::cli

#endif
