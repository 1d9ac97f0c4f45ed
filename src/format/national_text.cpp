#include "format/national_text.h"

#include "travolen.h"

namespace travolen {

const char *national_hyphen(uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return "\x81\x7C";
    case RECCR_EUC_JP: return "\xA1\xDD";
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: return "\xEF\xBC\x8D";
    default: return "";
    }
}

int national_boundary(const char *text, int length, uint8_t code_set) {
    int end = 0;
    while (end < length) {
        int n = national_unit_length(text + end, code_set);
        if (end + n > length) break;
        end += n;
    }
    return end;
}

}  // namespace travolen
