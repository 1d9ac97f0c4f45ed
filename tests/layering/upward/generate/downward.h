// A generate header that includes only downwards: not reported.
#include "format/line.h"
#include "state/work_block.h"
