// The rules for a picture as written: every repetition count above 0, at
// least one symbol, no more digit positions than the dialect allows.
#ifndef TRAVOLEN_COPYBOOK_PICTURE_RULES_H
#define TRAVOLEN_COPYBOOK_PICTURE_RULES_H

#include <cstddef>

#include "copybook/dialect.h"
#include "copybook/finding.h"
#include "copybook/record_check.h"
#include "copybook/written_record.h"
#include "layout/picture_memo.h"

namespace travolen::copybook {

// What the rules read of a picture: its digit positions, a repetition count
// of 0, whether it has a symbol.
struct picture_size {
    long long digits = 0;
    bool zero_count = false;
    bool symbols = false;
};

// Adds a finding when the picture of entry `index` is one the compiler
// refuses; `pictures` keeps what was read of the pictures met before.
void check_picture(const RecordEntry &entry, std::size_t index, const dialect &d, item_source items,
                   picture_memo<picture_size> &pictures, findings &out);

}  // namespace travolen::copybook

#endif
