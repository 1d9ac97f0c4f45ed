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
// Nothing after the NUL or space is read: source may end there.
inline char *copy_token(char *dest, const char *source, uint16_t max) {
    uint16_t n = 0;
    while (n < max && source[n] != '\0' && source[n] != ' ') {
        dest[n] = source[n];
        ++n;
    }
    dest[n] = '\0';
    return dest + n;
}

// Whether any byte of word is zero.
constexpr bool has_zero_byte(uint64_t word) {
    return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

// copy_token for a source whose max bytes may all be read (a text area of
// the work block): eight bytes are tested at a time, so a name is scanned
// in a few steps.
inline char *copy_token_of_area(char *dest, const char *source, uint16_t max) {
    uint16_t n = 0;
    for (; n + 8 <= max; n = static_cast<uint16_t>(n + 8)) {
        uint64_t word;
        std::memcpy(&word, source + n, 8);
        if (has_zero_byte(word) || has_zero_byte(word ^ 0x2020202020202020u)) break;
        std::memcpy(dest + n, &word, 8);
    }
    return copy_token(dest + n, source + n, static_cast<uint16_t>(max - n));
}

// Copies exactly count bytes; no terminator. Returns dest + count. Lines
// and names are short: they are copied in stores of a fixed size, the last
// one ending at count and overlapping the one before, which is faster for
// them than a string instruction or a call into the library.
inline char *copy_n(char *dest, const char *source, uint16_t count) {
    if (count >= 32) {
        for (uint16_t at = 0; at + 32 < count; at = static_cast<uint16_t>(at + 32)) std::memcpy(dest + at, source + at, 32);
        std::memcpy(dest + count - 32, source + count - 32, 32);
    } else if (count >= 16) {
        std::memcpy(dest, source, 16);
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
