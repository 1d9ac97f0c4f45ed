// Text shown in the command's messages on one line: a file name (or a
// message that quotes one) may hold a newline or another control character,
// which would break the message or play tricks on the terminal.
#ifndef TRAVOLEN_CLI_TEXT_ONE_LINE_H
#define TRAVOLEN_CLI_TEXT_ONE_LINE_H

#include <string>
#include <string_view>

namespace travolen::cli {

// The text with each control character written as an escape: "\n", "\r",
// "\t", else "\xHH" (0x01-0x1F, 0x7F). Other bytes stay as they are, so
// that the text of a text already shown so is the same.
std::string one_line(std::string_view text);

}  // namespace travolen::cli

#endif
