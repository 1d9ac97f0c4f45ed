// Where the help sends the reader on Windows, which has no manual pages: the
// files at the top of the package, the folder above bin\ .
#include "platform/command_platform.h"

namespace travolen::cli {

const std::string_view documentation_pointer =
    "\nThe manual: README.md and README-Windows.txt in the folder above bin\\\n"
    "(where the package was unpacked), with the example forms in\n"
    "share\\doc\\travolen\\examples.\n";

}  // namespace travolen::cli
