// The rules for a data-name as written: a COBOL word of the dialect (not a
// reserved word or a word the compiler takes for itself, not longer than the
// dialect allows in bytes, of letters, digits, hyphens and national
// characters whose bytes the compiler can read, no hyphen at either end, not
// digits alone).
#ifndef TRAVOLEN_COPYBOOK_WORD_RULES_H
#define TRAVOLEN_COPYBOOK_WORD_RULES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "copybook/dialect.h"
#include "copybook/finding.h"
#include "copybook/written_record.h"

namespace travolen::copybook {

// Adds a finding for each rule that the data-name of entries[entry] breaks;
// ascii: the name is ASCII alone (is_ascii); bytes: the entry's length in
// storage (one occurrence), 0 when unknown, read only for an entry
// data_name_needs_length picks.
void check_data_name(const RecordEntry &e, bool ascii, std::uint64_t bytes, std::size_t entry, const dialect &d,
                     std::uint8_t code_set, findings &out);

// The register that an item may be named after when it has the size the
// register has.
inline constexpr std::string_view crt_status_register = "COB-CRT-STATUS";

// Whether check_data_name reads the entry's length: only a name that may be
// the register crt_status_register, whose rule depends on the item's size.
inline bool data_name_needs_length(const RecordEntry &e) { return e.name().size() == crt_status_register.size(); }

}  // namespace travolen::copybook

#endif
