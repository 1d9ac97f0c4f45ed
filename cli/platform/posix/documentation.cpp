// Where the help sends the reader on systems with manual pages.
#include "platform/command_platform.h"

namespace travolen::cli {

const std::string_view documentation_pointer =
    "\nThe manual: man travolen, and PREFIX/share/doc/travolen/README.md with the\n"
    "example forms beside it (PREFIX is where the command was installed, /usr\n"
    "for the Debian package).\n";

}  // namespace travolen::cli
