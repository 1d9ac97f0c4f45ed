// A form definition file (JSON) read into a form_definition: every key
// checked, defaults applied, the header bytes and item records built, every
// name put into its layout for the code set.
#ifndef PELKARIN_FORM_READER_H
#define PELKARIN_FORM_READER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "form_definition.h"
#include "last_error.h"

namespace pelkarin {

struct read_outcome {
    std::int16_t result = 0;  // a c_fcrmain result (service_results.h)
    form_faults faults;       // on failure: each with its place and what is wrong
};

// Reads the form from JSON text (a copy of it). Names are delivered for
// code_set (fcr_parm_a byte 21): in Shift_JIS for code set 4, otherwise in
// UTF-16LE.
read_outcome read_form_text(std::string_view text, std::uint8_t code_set, form_definition &form);

// Reads the form file at path.
read_outcome read_form_file(const char *path, std::uint8_t code_set, form_definition &form);

}  // namespace pelkarin

#endif
