// The lead-byte test of the locale's codeset: a byte that the locale reads as
// the incomplete start of a character. UTF-8 has no double-byte characters
// in this sense (as on Windows, where code page 65001 has no lead bytes).
#include <cwchar>

#include "platform/platform.h"
#include "posix/ansi_codeset.h"

namespace travolen::platform {

bool is_ansi_lead_byte(unsigned char byte) {
    if (byte < 0x80) return false;
    switch (ansi_codeset_kind()) {
        case ansi_kind::utf8: return false;
        case ansi_kind::cp932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case ansi_kind::other: break;
    }
    std::mbstate_t state{};
    char c = static_cast<char>(byte);
    return std::mbrlen(&c, 1, &state) == static_cast<std::size_t>(-2);
}

}  // namespace travolen::platform
