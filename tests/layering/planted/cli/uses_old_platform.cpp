// A file that reaches the platform layer where it no longer stands; the check
// that nothing includes src/platform must find it.
#include "src/platform/include/platform/platform.h"
