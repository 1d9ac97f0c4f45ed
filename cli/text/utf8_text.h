// Text of the arguments (a path, or a message that quotes one) for JSON,
// which holds UTF-8 only.
#ifndef TRAVOLEN_CLI_TEXT_UTF8_TEXT_H
#define TRAVOLEN_CLI_TEXT_UTF8_TEXT_H

#include <string>
#include <string_view>

namespace travolen::cli {

// The text as UTF-8: valid UTF-8 as it is, else converted from the
// arguments' encoding (the locale's on Linux), else with each byte above
// 0x7F written as "\xHH", so that nothing is lost from sight.
std::string utf8_text(std::string_view text);

}  // namespace travolen::cli

#endif
