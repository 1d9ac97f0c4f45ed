// Converting a national prefix typed in the locale's encoding to the
// encoding of the record.
#ifndef TRAVOLEN_CLI_NATIONAL_PREFIX_H
#define TRAVOLEN_CLI_NATIONAL_PREFIX_H

#include <cstdint>
#include <optional>
#include <string>

namespace travolen::cli {

// The text in the encoding of code_set (3 EUC-JP, 4 Shift_JIS, 5 and 6
// UTF-8), or nothing when the text is not valid in the locale's encoding or
// holds a character that the code set cannot write.
std::optional<std::string> national_prefix(const std::string &text, std::uint8_t code_set);

}  // namespace travolen::cli

#endif
