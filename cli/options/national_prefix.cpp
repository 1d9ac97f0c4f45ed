/*
 * Turns a prefix from the encoding of the arguments into UTF-16 and from there into the record's
 * encoding, measuring the result first and then filling a string of exactly that size.
 */
#include "options/national_prefix.h"

#include "platform/command_platform.h"
#include "travolen.h"

namespace travolen::cli {

std::optional<std::string> national_prefix(const std::string &text, std::uint8_t code_set) {
    namespace p = travolen::platform;
    // An empty text succeeds here, because further down a measured size of 0 counts as a failed
    // conversion.
    if (text.empty()) return std::string();
    std::optional<std::u16string> wide = argument_to_utf16(text);
    if (!wide) return std::nullopt;
    const int units = static_cast<int>(wide->size());

    using Convert = int (*)(const char16_t *, int, char *, int);
    Convert convert = code_set == RECCR_EUC_JP      ? p::utf16_to_eucjp
                      : code_set == RECCR_SHIFT_JIS ? p::utf16_to_cp932
                                                    : p::utf16_to_utf8;
    const int size = checked_conversion(convert(wide->data(), units, nullptr, 0));
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (checked_conversion(convert(wide->data(), units, out.data(), size)) != size) return std::nullopt;
    return out;
}

}  // namespace travolen::cli
