/*
 * Copies bytes and returns the position where the next write continues.
 */
#include "format/text.h"

#include <cstring>

namespace travolen {

char *copy_token(char *dest, const char *source, uint16_t max) {
    uint16_t n = 0;
    // Testing max first keeps source[max] unread.
    while (n < max && source[n] != '\0' && source[n] != ' ') {
        dest[n] = source[n];
        ++n;
    }
    dest[n] = '\0';
    return dest + n;
}

char *copy_n(char *dest, const char *source, uint16_t count) {
    // memcpy requires valid pointers even for a count of 0.
    if (count != 0) std::memcpy(dest, source, count);
    return dest + count;
}

}  // namespace travolen
