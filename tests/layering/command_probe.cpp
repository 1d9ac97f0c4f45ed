// Compiled as the command is compiled. Without PROBE_HEADER it must build;
// with it, the compiler must fail to find that header.
#include "copybook/layout_listing.h"
#include "copybook/record_check.h"
#include "options/options.h"
#include "pelkarin.h"
#include "platform/platform.h"
#include "travolen.h"
#ifdef PROBE_HEADER
#include PROBE_HEADER
#endif
