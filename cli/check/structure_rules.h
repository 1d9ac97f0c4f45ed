// The rules for the record's structure: level numbers of 49 at most that
// nest, elementary items without children and groups with them, OCCURS
// nested no deeper than the dialect allows, and no two children of one group
// with the same data-name (no qualification could tell them apart).
#ifndef TRAVOLEN_CLI_CHECK_STRUCTURE_RULES_H
#define TRAVOLEN_CLI_CHECK_STRUCTURE_RULES_H

#include <span>

#include "check/dialect.h"
#include "check/finding.h"
#include "cli/record/written_record.h"

namespace travolen::cli::check {

void check_structure(std::span<const RecordEntry> entries, const dialect &d, findings &out);

}  // namespace travolen::cli::check

#endif
