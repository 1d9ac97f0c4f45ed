/*
 * Converts the prefix in two steps, from the locale's encoding to UTF-16 and from there to the
 * record's, so that one decoder serves every target. Each step runs twice, first for the length
 * and then to fill a buffer of that size.
 */
#include "national_prefix.h"

#include <vector>

#include "platform/platform.h"
#include "travolen.h"

namespace travolen::cli {

std::optional<std::string> national_prefix(const std::string &text, std::uint8_t code_set) {
    namespace p = travolen::platform;
    const int length = static_cast<int>(text.size());
    // Answered here because a length of zero counts as failure below.
    if (length == 0) return std::string();

    const int units = p::ansi_to_utf16(text.data(), length, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::vector<char16_t> wide(static_cast<std::size_t>(units));
    if (p::ansi_to_utf16(text.data(), length, wide.data(), units) != units) return std::nullopt;

    using Convert = int (*)(const char16_t *, int, char *, int);
    // Code sets other than these two, 5 and 6 among them, get UTF-8. One three-byte UTF-8 kanji
    // becomes one UTF-16 unit, then two bytes in Shift_JIS.
    Convert convert = code_set == RECCR_EUC_JP      ? p::utf16_to_eucjp
                      : code_set == RECCR_SHIFT_JIS ? p::utf16_to_cp932
                                                    : p::utf16_to_utf8;
    const int size = convert(wide.data(), units, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (convert(wide.data(), units, out.data(), size) != size) return std::nullopt;
    return out;
}

}  // namespace travolen::cli
