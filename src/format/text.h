// The byte operations with which all other writers move text.
#ifndef TRAVOLEN_FORMAT_TEXT_H
#define TRAVOLEN_FORMAT_TEXT_H

#include <cstdint>

namespace travolen {

// Copies up to max bytes, stopping before a NUL or a space, and writes a NUL
// after them. Returns the position of that NUL. dest needs max + 1 bytes.
char *copy_token(char *dest, const char *source, uint16_t max);

// Copies exactly count bytes; no terminator. Returns dest + count.
char *copy_n(char *dest, const char *source, uint16_t count);

}  // namespace travolen

#endif
