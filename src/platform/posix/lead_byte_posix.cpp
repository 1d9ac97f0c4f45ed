// The lead-byte test of the locale's codeset: a byte that the locale reads as
// the incomplete start of a character. UTF-8 has no double-byte characters
// in this sense (as on Windows, where code page 65001 has no lead bytes).
#include <langinfo.h>

#include <cstring>
#include <cwchar>

#include "platform/platform.h"

namespace travolen::platform {

bool is_ansi_lead_byte(unsigned char byte) {
    if (byte < 0x80) return false;
    const char *codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return false;
    std::mbstate_t state{};
    char c = static_cast<char>(byte);
    return std::mbrlen(&c, 1, &state) == static_cast<std::size_t>(-2);
}

}  // namespace travolen::platform
