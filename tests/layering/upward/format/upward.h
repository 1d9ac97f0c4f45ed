// A format header that reaches up into generate/: the layering check must
// report it.
#include "format/line.h"
#include "generate/page_fill.h"
#include "state/work_block.h"
