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

// Copies exactly count bytes; no terminator. Returns dest + count.
inline char *copy_n(char *dest, const char *source, uint16_t count) {
    if (count != 0) std::memcpy(dest, source, count);
    return dest + count;
}

}  // namespace travolen

#endif
