// The forms of a call converted on several threads, each with its own
// control block; the outcomes are handed on in the order the forms were
// given, so that what is written does not depend on the number of threads.
#ifndef TRAVOLEN_CLI_BATCH_BATCH_H
#define TRAVOLEN_CLI_BATCH_BATCH_H

#include <functional>

#include "conversion/one_form.h"

namespace travolen::cli {

// Converts every form of the run, `threads` at a time, and hands each
// outcome to `report` (on the calling thread) in the order of the forms, as
// soon as it and those before it are done.
void convert_all(const Run &run, unsigned threads, const std::function<void(Outcome)> &report);

// The threads for the forms of the run: --jobs, or one per core, never more
// than there are forms.
unsigned threads_for(const Options &o);

}  // namespace travolen::cli

#endif
