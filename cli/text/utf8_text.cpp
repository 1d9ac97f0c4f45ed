/*
 * Turns text of uncertain encoding into UTF-8 by trying three ways in turn: as it is, converted
 * through UTF-16, and at last with escapes. The last way cannot fail, so the caller gets a result
 * for any input.
 */
#include "text/utf8_text.h"

#include <cstdio>

#include "platform/command_platform.h"

namespace travolen::cli {

namespace {

bool is_utf8(std::string_view text) {
    // Measuring empty text gives no units, which would look like a failure below.
    if (text.empty()) return true;
    return checked_conversion(platform::utf8_to_utf16(text.data(), static_cast<int>(text.size()), nullptr, 0)) > 0;
}

}  // namespace

std::string utf8_text(std::string_view text) {
    if (is_utf8(text)) return std::string(text);
    if (std::optional<std::u16string> wide = argument_to_utf16(text)) {
        const int units = static_cast<int>(wide->size());
        const int bytes = checked_conversion(platform::utf16_to_utf8(wide->data(), units, nullptr, 0));
        std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0 && checked_conversion(platform::utf16_to_utf8(wide->data(), units, utf8.data(), bytes)) == bytes)
            return utf8;
    }
    std::string shown;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            shown += c;
        } else {
            // Room for the backslash, the x, two hex digits and the null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace travolen::cli
