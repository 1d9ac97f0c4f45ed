#include <windows.h>

#include "platform/platform.h"

namespace travolen::platform {

// Lead byte of a double-byte character in the ANSI code page in effect.
bool is_ansi_lead_byte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace travolen::platform
