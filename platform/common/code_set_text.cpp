#include "platform/code_set_text.h"

#include "travolen.h"

namespace travolen::platform {

int character_bytes(unsigned char lead, std::uint8_t code_set) {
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

}  // namespace travolen::platform
