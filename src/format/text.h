// The byte operations with which all other writers move text.
#ifndef TRAVOLEN_FORMAT_TEXT_H
#define TRAVOLEN_FORMAT_TEXT_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/blanks.h"

namespace travolen {

// All are inline: they move a few bytes at a time, and a call into another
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

// Offset of the first NUL or space in the length bytes at text, or length
// when there is none. Eight bytes are tested at a time while readable bytes
// (at least length) hold them; the bytes are read in the order of memory,
// so the lowest byte of a word is the first.
inline size_t first_break(const char *text, size_t length, size_t readable) {
    static_assert(std::endian::native == std::endian::little, "words are read lowest byte first");
    size_t at = 0;
    for (; at < length && at + 8 <= readable; at += 8) {
        uint64_t word;
        std::memcpy(&word, text + at, 8);
        const uint64_t breaks = platform::zero_bytes(word) | platform::zero_bytes(word ^ platform::eight_blanks);
        if (breaks != 0) return std::min(length, at + static_cast<size_t>(std::countr_zero(breaks)) / 8);
    }
    for (; at < length; ++at)
        if (text[at] == '\0' || text[at] == ' ') return at;
    return length;
}

// Copies exactly count bytes; no terminator. Returns dest + count. Lines
// and names are short: they are copied in stores of a fixed size, the last
// one ending at count and overlapping the one before, which is faster for
// them than a string instruction or a call into the library.
inline char *copy_n(char *dest, const char *source, uint16_t count) {
    if (count >= 32) {
        // Runs of 32 while more than 64 bytes are left, then the two runs
        // that end the text: most lines and names take no turn of the loop.
        size_t at = 0;
        for (; at + 64 < count; at += 32) std::memcpy(dest + at, source + at, 32);
        std::memcpy(dest + at, source + at, 32);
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

// copy_token for a source whose max bytes may all be read (a text area of
// the work block): the token's end is found eight bytes at a time and the
// token copied whole.
inline char *copy_token_of_area(char *dest, const char *source, uint16_t max) {
    const auto n = static_cast<uint16_t>(first_break(source, max, max));
    copy_n(dest, source, n);
    dest[n] = '\0';
    return dest + n;
}

}  // namespace travolen

#endif
