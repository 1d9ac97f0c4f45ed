// Telling the user of a wrong usage.
#ifndef TRAVOLEN_CLI_OPTIONS_USAGE_H
#define TRAVOLEN_CLI_OPTIONS_USAGE_H

#include <string>

namespace travolen::cli {

// Prints "travolen: MESSAGE" and the usage hint on standard error; returns
// the exit status of wrong usage.
int usage(const std::string &message);

}  // namespace travolen::cli

#endif
