// The rules for the record's structure: level numbers of 49 at most that
// nest, elementary items without children and groups with them, OCCURS
// nested no deeper than the dialect allows, and no two children of one group
// with the same data-name (no qualification could tell them apart).
#ifndef TRAVOLEN_COPYBOOK_STRUCTURE_RULES_H
#define TRAVOLEN_COPYBOOK_STRUCTURE_RULES_H

#include <cstdint>
#include <span>

#include "copybook/dialect.h"
#include "copybook/finding.h"
#include "copybook/record_check.h"
#include "copybook/written_record.h"

namespace travolen::copybook {

// code_set: the record's (travolen.h's RECCR_ values), in which findings
// quote its data-names.
void check_structure(std::span<const RecordEntry> entries, const dialect &d, item_source items, std::uint8_t code_set,
                     findings &out);

}  // namespace travolen::copybook

#endif
