#include "options/usage.h"

#include <cstdio>

#include "exit_status.h"
#include "options/options.h"
#include "text/one_line.h"

namespace travolen::cli {

int usage(const std::string &message) {
    // A value given on the command line is shown with its control characters
    // and invalid bytes escaped, so that the message stays one line.
    std::fprintf(stderr, "travolen: %s\n%s\n", one_line(message).c_str(), usage_hint());
    return exit_usage;
}

}  // namespace travolen::cli
