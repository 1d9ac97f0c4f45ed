// Compiled as the copybook library is compiled. Without PROBE_HEADER it must
// build; with it, the compiler must fail to find that header.
#include "check/word_rules.h"
#include "copybook/layout_listing.h"
#include "copybook/record_check.h"
#include "platform/platform.h"
#include "travolen.h"
#ifdef PROBE_HEADER
#include PROBE_HEADER
#endif
