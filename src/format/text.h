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

// Copies exactly count bytes; no terminator. Returns dest + count. Most
// copies are names and words of a few bytes: up to 16 they are two
// overlapping stores of a fixed size each, which need no call into the
// library's memcpy.
inline char *copy_n(char *dest, const char *source, uint16_t count) {
    if (count >= 8 && count <= 16) {
        std::memcpy(dest, source, 8);
        std::memcpy(dest + count - 8, source + count - 8, 8);
    } else if (count >= 4 && count < 8) {
        std::memcpy(dest, source, 4);
        std::memcpy(dest + count - 4, source + count - 4, 4);
    } else if (count < 4) {
        for (uint16_t i = 0; i < count; ++i) dest[i] = source[i];
    } else {
        std::memcpy(dest, source, count);
    }
    return dest + count;
}

}  // namespace travolen

#endif
