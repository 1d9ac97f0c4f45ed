// Compiled against the public targets only. Without PROBE_HEADER it must
// build; with it, the compiler must fail to find that header.
#include "pelkarin.h"
#include "platform/platform.h"
#include "services/services.h"
#include "travolen.h"
#ifdef PROBE_HEADER
#include PROBE_HEADER
#endif
