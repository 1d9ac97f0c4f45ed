#include "options/usage.h"

#include <cstdio>

#include "exit_status.h"
#include "options/options.h"

namespace travolen::cli {

int usage(const std::string &message) {
    std::fprintf(stderr, "travolen: %s\n%s\n", message.c_str(), usage_hint());
    return exit_usage;
}

}  // namespace travolen::cli
