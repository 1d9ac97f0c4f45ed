// Findings told as editors and compilers tell them, at the start of the line
// so that an editor can jump to the key:
//     FORM-FILE:LINE:COLUMN: warning: MESSAGE
//     FORM-FILE: warning: MESSAGE        (the cause is the file's name)
// The message names the item (its number and id) or the record, the
// data-name as written, the rule it breaks and what to change.
#ifndef TRAVOLEN_CLI_CONVERSION_CHECK_DIAGNOSTIC_H
#define TRAVOLEN_CLI_CONVERSION_CHECK_DIAGNOSTIC_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/check/entry_sources.h"
#include "copybook/finding.h"
#include "copybook/record_check.h"
#include "copybook/written_record.h"
#include "pelkarin.h"
#include "travolen.h"

namespace travolen::cli::check {

struct report_context {
    std::string_view form_file;        // as given on the command line
    bool form_names = false;           // the record and items are named with the form's own names
    std::string_view file_record_name; // the record's name as the record library takes it from the path it opened
    bool renamed = false;              // the form was handed over under another name (--record-name, standard
                                       // input, a file name the ANSI code page cannot write)
    bool own_record_name = false;      // that name is the command's own ("stdin"), not the user's
    std::uint8_t code_set = RECCR_UTF8_BE;        // the encoding of the names written
    std::string_view prefix;           // --prefix as written in the names (code_set); empty: none
    bool prefix_after = false;         // --prefix-after: the prefix follows the name
    bool attribute_names = false;      // --attribute-names: attribute entries carry a suffix
    bool type8_alphanumeric = false;   // --type8-alphanumeric: numeric items of type 8 are written PIC X
    copybook::item_source items = copybook::item_source::class_and_length;  // what wrote the pictures and lengths
    const pelkarin_form_places *form = nullptr;
    const entry_sources *sources = nullptr;
    std::span<const copybook::RecordEntry> entries;
};

// A line (without newline) for each key of an item that has no effect on
// what is written: "decimals" or "signed" on an item that is not numeric,
// "length" on a group. Told at the key, as findings are.
std::vector<std::string> unused_key_lines(const report_context &context, std::string_view severity);

// A note (a line without newline) at "record" when the form names its record
// but the record bears a name that the command made up ("stdin") because
// --form-names was not given; "" otherwise. No finding; and none for a
// record named after a file the user named, which is what the user asked for.
std::string record_note_line(const report_context &context);

// One line (without newline) per finding; severity is "warning" or "error".
std::vector<std::string> diagnostic_lines(const copybook::findings &found, const report_context &context,
                                          std::string_view severity);

}  // namespace travolen::cli::check

#endif
