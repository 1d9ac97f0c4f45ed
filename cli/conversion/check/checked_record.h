// The check as the command runs it: the written record read back into its
// entries, checked against the dialect, and a line for every finding.
#ifndef TRAVOLEN_CLI_CONVERSION_CHECK_CHECKED_RECORD_H
#define TRAVOLEN_CLI_CONVERSION_CHECK_CHECKED_RECORD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "copybook/dialect.h"
#include "conversion/check/entry_sources.h"
#include "copybook/record_layout.h"
#include "copybook/written_record.h"
#include "travolen.h"

namespace travolen::cli::check {

struct check_request {
    const copybook::dialect *dialect_rules = nullptr;
    std::string_view form_file;
    std::uint8_t code_set = RECCR_UTF8_BE;
    bool long_lines = false;
    bool form_names = false;
    std::string_view file_record_name;  // the record's name as the record library takes it from the path it opened
    bool renamed = false;               // the form was handed over under another name
    bool own_record_name = false;       // and that name is the command's own: "stdin"
    std::string_view prefix;  // the prefix as written (in the encoding of code_set); empty: none
    bool prefix_after = false;     // --prefix-after
    bool attribute_names = false;  // --attribute-names
    bool type8_alphanumeric = false;  // --type8-alphanumeric
    bool strict = false;      // findings are told as errors
};

// Checks the record as read back from its lines (a record whose lines could
// not be read is one finding), with its layout (lay_out_record of its
// entries, when they were read), and appends one line per finding, ended by
// a newline, to messages. Returns the number of findings.
std::size_t check_written_record(const copybook::WrittenRecord &record, const copybook::RecordLayout &layout,
                                 const entry_sources &sources,
                                 const check_request &request, std::string &messages);

}  // namespace travolen::cli::check

#endif
