#include "format/national_text.h"

#include "travolen.h"

namespace travolen {

int national_unit_length(const char *text, uint8_t code_set) {
    auto lead = static_cast<unsigned char>(text[0]);
    switch (code_set) {
    case RECCR_SHIFT_JIS:
        return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case RECCR_EUC_JP:
        if (lead == 0x8F) return 3;
        return lead >= 0x80 ? 2 : 1;
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE:
        if (lead >= 0xF0 && lead <= 0xF7) return 4;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xC0 && lead <= 0xDF) return 2;
        return 1;
    default:
        return 2;
    }
}

std::string_view full_width_space(uint8_t code_set) {
    switch (code_set) {
    case RECCR_SHIFT_JIS: return "\x81\x40";
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: return "\xE3\x80\x80";
    default: return "\xA1\xA1";
    }
}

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
