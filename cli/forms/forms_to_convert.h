// The forms of one call and what is the same for all of them: the prefix in
// the record's encoding, the output folder, the bytes of standard input, and
// the record's name and output file of each form.
#ifndef TRAVOLEN_CLI_FORMS_FORMS_TO_CONVERT_H
#define TRAVOLEN_CLI_FORMS_FORMS_TO_CONVERT_H

#include <optional>
#include <string>

#include "options/options.h"

namespace travolen::cli {

struct Run {
    const Options &o;
    std::string prefix;      // in the code set's encoding
    std::string input;       // standard input, when a form is "-"
    std::string output_dir;  // with the separator at its end, or empty
};

// Makes the run from the options: converts a national prefix, checks that
// each record has a file of its own in the output folder and makes the
// folder, reads standard input. Nothing when all is ready, else the exit
// status to end with (the reason is told on standard error). locale_set:
// the environment's locale is in effect, so a national prefix can be read.
std::optional<int> prepare_run(Run &run, bool locale_set);

// The name of the record of a form: --record-name, the record of standard
// input, or what the record library makes of the file's name.
std::string record_name_for(const Options &o, const std::string &form);

// The file a form's record is written to: -o FILE, DIR/NAME.cpy for
// --output-dir, or "" for standard output.
std::string output_file_for(const Run &run, const std::string &form);

}  // namespace travolen::cli

#endif
