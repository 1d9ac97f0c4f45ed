// The versions of the libraries the command has loaded, for --version: a
// user who has several installations sees which one is in use.
#ifndef TRAVOLEN_CLI_OPTIONS_LIBRARY_VERSIONS_H
#define TRAVOLEN_CLI_OPTIONS_LIBRARY_VERSIONS_H

#include <string>

namespace travolen::cli {

// One line for each library: its name, its version and the file it was
// loaded from, e.g. "libtravolen 1.0.0 (/usr/lib/libtravolen.so.1.0.0)".
// The version is that of the file's name on Linux and of its version
// resource on Windows; "unknown" when it cannot be found.
std::string library_versions();

}  // namespace travolen::cli

#endif
