// The command's exit statuses.
#ifndef TRAVOLEN_CLI_EXIT_STATUS_H
#define TRAVOLEN_CLI_EXIT_STATUS_H

namespace travolen::cli {

constexpr int exit_done = 0;    // every form converted (a warning may have been told)
constexpr int exit_failed = 1;  // a form could not be converted or written
constexpr int exit_usage = 2;   // wrong usage

}  // namespace travolen::cli

#endif
