// Converting a national prefix, as the command line gave it (see
// platform/command_platform.h), to the encoding of the record.
#ifndef TRAVOLEN_CLI_OPTIONS_NATIONAL_PREFIX_H
#define TRAVOLEN_CLI_OPTIONS_NATIONAL_PREFIX_H

#include <cstdint>
#include <optional>
#include <string>

namespace travolen::cli {

// The text in the encoding of code_set (RECCR_EUC_JP, RECCR_SHIFT_JIS, or
// UTF-8 for RECCR_UTF8_BE and RECCR_UTF8_LE), or nothing when the text is not valid in the encoding of the arguments or
// holds a character that the code set cannot write. Throws std::bad_alloc
// when memory runs out.
std::optional<std::string> national_prefix(const std::string &text, std::uint8_t code_set);

}  // namespace travolen::cli

#endif
