// The command's failures and warnings about a form, told at the place in the
// form file that causes them:
//     FORM-FILE:LINE:COLUMN: error: MESSAGE (detail N: meaning)
//     FORM-FILE: error: MESSAGE (detail N: meaning)   (no place is known)
#ifndef TRAVOLEN_CLI_CONVERSION_FAILURE_REPORT_H
#define TRAVOLEN_CLI_CONVERSION_FAILURE_REPORT_H

#include <string>
#include <string_view>

#include "forms/named_form.h"

namespace travolen::cli {

// The line (without newline) for a failure of frreccr with this detail
// code, from what the form-definition services said and where the item read
// last stands. form_file is the form as the user named it; a message about
// the private path of `named` (when not null) is turned into it.
std::string failure_line(std::string_view form_file, int detail, const NamedForm *named);

// The line (without newline) for the warning that the prefix is of the other kind than a
// data-name: of the record's own entry, or of the item read last. With
// strict it is an error.
std::string prefix_kind_line(std::string_view form_file, bool prefix_national, bool record_entry, bool strict);

}  // namespace travolen::cli

#endif
