// The check of a written record against the rules of a COBOL dialect: every
// finding of every rule, in the order of the entries.
#ifndef TRAVOLEN_CLI_CHECK_RECORD_CHECK_H
#define TRAVOLEN_CLI_CHECK_RECORD_CHECK_H

#include <cstdint>
#include <span>

#include "check/dialect.h"
#include "check/finding.h"
#include "cli/record/written_record.h"

namespace travolen::cli::check {

// code_set: the encoding the names are written in (3 EUC-JP, 4 Shift_JIS,
// 5 and 6 UTF-8).
findings check_record(std::span<const RecordEntry> entries, const dialect &d, std::uint8_t code_set);

}  // namespace travolen::cli::check

#endif
