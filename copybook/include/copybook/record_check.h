// The check of a written record against the rules of a COBOL dialect: every
// finding of every rule, in the order of the entries.
#ifndef TRAVOLEN_COPYBOOK_RECORD_CHECK_H
#define TRAVOLEN_COPYBOOK_RECORD_CHECK_H

#include <cstdint>
#include <span>

#include "copybook/dialect.h"
#include "copybook/finding.h"
#include "copybook/record_layout.h"
#include "copybook/written_record.h"

namespace travolen::copybook {

// What the record library wrote each item's picture from: its class and
// "length" (retrieval mode 1), or its "type" and "field_len" (retrieval
// mode 2, where every item written has a picture and none is a group).
// Findings name the keys the items were written from.
enum class item_source { class_and_length, type_and_field_len };

// code_set: the encoding the names are written in (RECCR_EUC_JP, RECCR_SHIFT_JIS,
// RECCR_UTF8_BE and RECCR_UTF8_LE UTF-8).
findings check_record(std::span<const RecordEntry> entries, const dialect &d, std::uint8_t code_set,
                      item_source items = item_source::class_and_length);

// The same with the entries' layout made already, for a caller that lists
// it too (lay_out_record(entries)), or for the check alone
// (lay_out_record(entries, check_needs_length)): the entries are laid out once.
findings check_record(std::span<const RecordEntry> entries, const RecordLayout &layout, const dialect &d,
                      std::uint8_t code_set, item_source items = item_source::class_and_length);

// Whether check_record reads the length of this entry from its layout.
bool check_needs_length(const RecordEntry &e);

}  // namespace travolen::copybook

#endif
