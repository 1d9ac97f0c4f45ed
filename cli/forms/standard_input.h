// A form read from standard input ("-" on the command line).
#ifndef TRAVOLEN_CLI_FORMS_STANDARD_INPUT_H
#define TRAVOLEN_CLI_FORMS_STANDARD_INPUT_H

#include <string>

namespace travolen::cli {

bool is_standard_input(const std::string &form);

// How a form that stands for standard input is named in messages, and the
// record's name when --record-name is not given.
extern const std::string standard_input_shown;
extern const std::string standard_input_record;

// Every byte of standard input, as much as a form file may hold at most
// (PELKARIN_FORM_FILE_LIMIT); ok false when it could not be read, and
// too_large true (ok false too) when it holds more.
std::string read_standard_input(bool &ok, bool &too_large);

}  // namespace travolen::cli

#endif
