/*
 * Tells whether a valid character begins at an offset and how long it is. The lead byte fixes the
 * length, through character_bytes or inside decode_utf8, then the following bytes are checked.
 */
#include "platform/code_set_text.h"

#include "platform/platform.h"

namespace travolen::platform {

namespace {

bool between(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

}  // namespace

std::size_t valid_character_bytes(std::string_view text, std::size_t at, std::uint8_t code_set) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t left = text.size() - at;
    switch (code_set) {
    case RECCR_SHIFT_JIS: {
        if (character_bytes(lead, code_set) == 1) return lead < 0x80 || between(lead, 0xA1, 0xDF) ? 1 : 0;
        // A lead byte that ends the text has no trail byte to read.
        if (left < 2) return 0;
        const auto trail = static_cast<unsigned char>(text[at + 1]);
        return between(trail, 0x40, 0x7E) || between(trail, 0x80, 0xFC) ? 2 : 0;
    }
    case RECCR_EUC_JP: {
        const auto bytes = static_cast<std::size_t>(character_bytes(lead, code_set));
        // Only bytes below 0x80 have length 1 here.
        if (bytes == 1) return 1;
        if (left < bytes) return 0;
        for (std::size_t k = 1; k < bytes; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            // After the single shift 2 (8E) a half-width katakana, A1-DF.
            if (!between(next, 0xA1, lead == 0x8E ? 0xDF : 0xFE)) return 0;
        }
        // character_bytes gives 2 to bytes such as A0 as well, so A0 A1 passes the loop and is
        // refused here.
        return lead == 0x8E || lead == 0x8F || between(lead, 0xA1, 0xFE) ? bytes : 0;
    }
    case RECCR_UTF8_BE:
    case RECCR_UTF8_LE: {
        char32_t character;
        return static_cast<std::size_t>(decode_utf8(text.data() + at, left, character));
    }
    default:
        return 1;
    }
}

}  // namespace travolen::platform
