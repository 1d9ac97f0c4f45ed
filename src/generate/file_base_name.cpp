#include "generate/file_base_name.h"

#include <algorithm>
#include <cstring>

#include "format/national_text.h"
#include "platform/platform.h"
#include "state/work_block.h"

namespace travolen {

namespace {

bool is_separator(char c) { return c == '\\' || c == ':' || c == '/'; }

// Length of the character at text in the ANSI code page: 2 for a lead byte
// followed by its second byte, else 1. A lead byte before the NUL counts 1.
int ansi_char_length(const char *text) {
    return platform::is_ansi_lead_byte(static_cast<unsigned char>(text[0])) && text[1] != '\0' ? 2 : 1;
}

}  // namespace

void file_base_name(std::span<char> dest, const char *path) {
    if (dest.empty()) return;
    const char *start = path;
    for (const char *p = path; *p != '\0';) {
        if (platform::is_ansi_lead_byte(static_cast<unsigned char>(*p))) {
            if (p[1] == '\0') break;
            p += 2;
            continue;
        }
        ++p;
        if (is_separator(p[-1])) start = p;
    }
    size_t n = 0;
    for (const char *p = start; *p != '\0' && *p != ' ' && *p != '.';) {
        size_t len = static_cast<size_t>(ansi_char_length(p));
        if (n + len > dest.size() - 1) break;
        std::memcpy(dest.data() + n, p, len);
        n += len;
        p += len;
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
