// What each detail code of the library means, in the user's terms.
#ifndef TRAVOLEN_CLI_CONVERSION_DETAIL_TEXT_H
#define TRAVOLEN_CLI_CONVERSION_DETAIL_TEXT_H

namespace travolen::cli {

// The meaning of a detail code; "unknown detail code" for any other value.
const char *detail_meaning(int detail);

}  // namespace travolen::cli

#endif
