#include "generate/file_base_name.h"

#include <algorithm>
#include <cstring>

#include "format/national_text.h"
#include "platform/file_base_name.h"
#include "platform/platform.h"
#include "state/work_block.h"

namespace travolen {

void file_base_name(std::span<char> dest, const char *path) {
    if (dest.empty()) return;
    const std::string_view base = platform::file_base_name(path, true);
    // A name longer than dest is cut before the character that does not fit.
    size_t n = 0;
    for (size_t at = 0; at < base.size();) {
        size_t len = platform::ansi_character_bytes(base, at);
        if (n + len > dest.size() - 1) break;
        std::memcpy(dest.data() + n, base.data() + at, len);
        n += len;
        at += len;
    }
    dest[n] = '\0';
}

int ansi_to_utf8_in_place(std::span<char> text, int length) {
    if (text.empty()) return 0;
    // A UTF-16 unit per input byte at most, three UTF-8 bytes per unit.
    char16_t wide[ascii_name_size];
    char utf8[ascii_name_size * 3];
    if (length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
    if (length > ascii_name_size) length = ascii_name_size;
    int units = 0, bytes = 0;
    if (length > 0) units = platform::ansi_to_utf16(text.data(), length, wide, ascii_name_size);
    if (units == platform::conversion_failed) return -1;
    if (units > 0) bytes = platform::utf16_to_utf8(wide, units, utf8, static_cast<int>(sizeof utf8));
    // Whole characters only, with room for the NUL.
    int kept = national_boundary(utf8, std::min(bytes, static_cast<int>(text.size()) - 1), RECCR_UTF8_LE);
    std::memcpy(text.data(), utf8, static_cast<size_t>(kept));
    text[static_cast<size_t>(kept)] = '\0';
    return 0;
}

}  // namespace travolen
