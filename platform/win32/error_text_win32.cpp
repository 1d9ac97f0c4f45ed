// System error texts without allocation: the C runtime's table.
#include <cstring>

#include "platform/platform.h"

namespace travolen::platform {

const char *error_text(int error) {
    const char *text = std::strerror(error);
    return text != nullptr ? text : "unknown system error";
}

}  // namespace travolen::platform
