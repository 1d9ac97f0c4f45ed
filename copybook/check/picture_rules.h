// The rules for a picture as written: every repetition count above 0, at
// least one symbol, no more digit positions than the dialect allows.
#ifndef TRAVOLEN_COPYBOOK_PICTURE_RULES_H
#define TRAVOLEN_COPYBOOK_PICTURE_RULES_H

#include <cstddef>

#include "copybook/dialect.h"
#include "copybook/finding.h"
#include "copybook/record_check.h"
#include "copybook/written_record.h"

namespace travolen::copybook {

// Adds a finding when the picture of entry `index` is one the compiler refuses.
void check_picture(const RecordEntry &entry, std::size_t index, const dialect &d, item_source items, findings &out);

}  // namespace travolen::copybook

#endif
