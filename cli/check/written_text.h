// Characters of data-names as written, in the encoding of the code set:
// UTF-8 (code sets 5 and 6), Shift_JIS (4) or EUC-JP (3).
#ifndef TRAVOLEN_CLI_CHECK_WRITTEN_TEXT_H
#define TRAVOLEN_CLI_CHECK_WRITTEN_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace travolen::cli::check {

// Bytes of the character that starts at text[at] (at least 1, at most what is left).
std::size_t character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set);

// Characters in text.
std::size_t character_count(std::string_view text, std::uint8_t code_set);

// The text in double quotes, as messages show names and keys.
std::string quoted(std::string_view text);

}  // namespace travolen::cli::check

#endif
