// System error texts without allocation: the C library's own English
// descriptions, never translated.
#include <cstring>

#include "platform/platform.h"

namespace travolen::platform {

const char *error_text(int error) {
    const char *text = strerrordesc_np(error);
    return text != nullptr ? text : "unknown system error";
}

}  // namespace travolen::platform
