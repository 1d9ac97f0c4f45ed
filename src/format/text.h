// The byte operations with which all other writers move text.
#ifndef TRAVOLEN_FORMAT_TEXT_H
#define TRAVOLEN_FORMAT_TEXT_H

#include <cstdint>
#include <cstring>

namespace travolen {

// Both are inline: they move a few bytes at a time, and a call into another
// file would cost more than the copy.

// Copies up to max bytes, stopping before a NUL or a space, and writes a NUL
// after them. Returns the position of that NUL. dest needs max + 1 bytes.
inline char *copy_token(char *dest, const char *source, uint16_t max) {
    uint16_t n = 0;
    while (n < max && source[n] != '\0' && source[n] != ' ') {
        dest[n] = source[n];
        ++n;
    }
    dest[n] = '\0';
    return dest + n;
}

// Copies exactly count bytes; no terminator. Returns dest + count. Lines
// and names are short: they are copied in stores of a fixed size, the last
// one ending at count and overlapping the one before, which is faster for
// them than a string instruction or a call into the library.
inline char *copy_n(char *dest, const char *source, uint16_t count) {
    if (count >= 16) {
        for (uint16_t at = 0; at + 16 < count; at = static_cast<uint16_t>(at + 16)) std::memcpy(dest + at, source + at, 16);
        std::memcpy(dest + count - 16, source + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(dest, source, 8);
        std::memcpy(dest + count - 8, source + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(dest, source, 4);
        std::memcpy(dest + count - 4, source + count - 4, 4);
    } else {
        for (uint16_t i = 0; i < count; ++i) dest[i] = source[i];
    }
    return dest + count;
}

}  // namespace travolen

#endif
