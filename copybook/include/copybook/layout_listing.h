// The layout of a record printed for people (a table) and for programs
// (JSON). Both list every entry in the order written, the record entry
// first; offsets are 1-based, as data tools print them.
#ifndef TRAVOLEN_COPYBOOK_LAYOUT_LISTING_H
#define TRAVOLEN_COPYBOOK_LAYOUT_LISTING_H

#include <cstdint>
#include <string>

#include "copybook/record_layout.h"

namespace travolen::copybook {

// A table: the record's name and length, then one row per entry with its
// level, start and end (the end of its last occurrence), the length of one
// occurrence, the OCCURS count, the picture, the usage and the data-name
// (indented by depth), the name in the bytes of the copybook. Appended to
// `out`.
void layout_text(const RecordLayout &layout, std::string &out);

// The JSON form, documented in the README and described by
// share/travolen/layout.schema.json. Names are turned into UTF-8 from the
// code set; `encoding` is the code set's name as -e takes it; `form`, when
// not empty, is the form file the record was made from (UTF-8), written
// first. Appended to `out`; false, with `out` as it was, when a name is not
// valid text of the code set.
bool layout_json(const RecordLayout &layout, std::uint8_t code_set, std::string_view encoding,
                 std::string_view form, std::string &out);

// The entry of a form that gave no record, in an array of layouts: the form
// file and what went wrong, both UTF-8.
std::string layout_failure_json(std::string_view form, std::string_view error);

enum class LayoutFormat { text, json };

// The listing of a record the command wrote, read back into its entries, in
// the given code set, the JSON naming `form` (see layout_json), appended to
// `out` (the output itself, so that the listing is written once). On a
// fault it is false, `out` is as it was and `problem` says what is wrong,
// with the copybook line.
bool list_layout(const WrittenRecord &record, LayoutFormat format, std::uint8_t code_set, std::string_view encoding,
                 std::string_view form, std::string &out, std::string &problem);

// The same with the layout of record.entries made already (lay_out_record),
// for a caller that checks the record too: the entries are laid out once.
bool list_layout(const WrittenRecord &record, const RecordLayout &layout, LayoutFormat format, std::uint8_t code_set,
                 std::string_view encoding, std::string_view form, std::string &out, std::string &problem);

}  // namespace travolen::copybook

#endif
