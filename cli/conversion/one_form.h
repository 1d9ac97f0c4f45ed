// One form of the call from its file to its outputs: handed to the record
// library under the record's name, converted, checked, and its record or
// layout written or kept for standard output.
#ifndef TRAVOLEN_CLI_CONVERSION_ONE_FORM_H
#define TRAVOLEN_CLI_CONVERSION_ONE_FORM_H

#include <memory>
#include <string>

#include "forms/forms_to_convert.h"
#include "output/kept_record.h"
#include "output/output_file.h"

namespace travolen::cli {

// What one form gives: what goes to standard error and to standard output.
struct Outcome {
    bool ok = false;
    bool out_of_memory = false;  // reported without needing memory
    std::string messages;
    std::string printed;       // a layout
    kept_record record_text;   // or the record's lines
    // The record written and synced, waiting to be put in place (its
    // temporary file goes with it unless it is).
    std::unique_ptr<record_output> record;
};

// Converts one form. Out of memory fails that form alone, on whichever
// thread it ran.
Outcome convert_one_form(const Run &run, const std::string &form) noexcept;

}  // namespace travolen::cli

#endif
