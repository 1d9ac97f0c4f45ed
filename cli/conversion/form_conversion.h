// Converting one form through frreccr into the text of its record, checked
// against the dialect of the options (unless --no-check), with everything the
// conversion reports kept aside, so that forms converted on several threads
// are reported in the order they were given.
#ifndef TRAVOLEN_CLI_CONVERSION_FORM_CONVERSION_H
#define TRAVOLEN_CLI_CONVERSION_FORM_CONVERSION_H

#include <string>

#include "copybook/record_layout.h"
#include "copybook/written_record.h"
#include "forms/named_form.h"
#include "options/options.h"
#include "output/kept_record.h"
#include "output/output_file.h"

namespace travolen::cli {

struct FormResult {
    bool converted = false;  // the whole record was generated
    kept_record record;      // its lines
    copybook::WrittenRecord written;   // the record read back into its entries, for the check or the layout
    copybook::RecordLayout layout;     // the entries' layout when one is listed (and they were read back)
    std::string messages;    // lines for standard error, each ended by a newline
};

// Converts the form at `path` with the options (the prefix already in the
// code set's encoding). Messages name the form `shown`; a message about the
// private path of `named` (when not null) is turned into `shown`. With a
// sink the lines go there as they are made, and the record stays empty;
// without `keep_record` they go nowhere. Each line is read back into its
// entry as it is made when the record is checked or its layout listed, so
// both work from the same entries. `own_record_name`: the record is named by
// the command itself ("stdin" for standard input), not by the user.
FormResult convert_form(const Options &o, const std::string &prefix, const std::string &path,
                        const std::string &shown, const NamedForm *named, record_output *sink = nullptr,
                        bool keep_record = true, bool own_record_name = false);

}  // namespace travolen::cli

#endif
