// Command-line options of the travolen command and their parsing.
#ifndef TRAVOLEN_CLI_OPTIONS_OPTIONS_H
#define TRAVOLEN_CLI_OPTIONS_OPTIONS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "travolen.h"

namespace travolen::cli {

// What the command prints of each record.
enum class Listing {
    copybook,     // the record's lines
    layout_text,  // --layout: the table of offsets and lengths
    layout_json   // --layout=json
};

struct Options {
    std::vector<std::string> form_files;  // the form definition files, in the order given; "-" is standard input
    std::string output_file;              // empty: standard output
    std::string output_dir;               // empty: no output folder; else each record to DIR/NAME.cpy
    bool have_record_name = false;
    std::string record_name;              // --record-name: the name of the (one) record
    Listing listing = Listing::copybook;
    std::int32_t jobs = 0;                // threads converting forms; 0: one per core
    std::uint8_t code_set = RECCR_UTF8_BE;
    bool long_lines = false;
    bool form_names = false;
    bool have_prefix = false;
    std::string prefix;  // as given, in the locale's encoding
    bool prefix_national = false;
    bool prefix_after = false;
    bool attribute_names = false;
    bool split_national = false;
    bool type8_alphanumeric = false;
    bool mode1_only = false;
    std::int32_t form_param = 0;
    std::int32_t read_option = 0;  // 0 to 255
    std::int32_t access_param = 0;
    std::string dialect = "default";  // the COBOL dialect the record is checked against
    bool strict = false;              // findings of the check are errors
    bool no_check = false;            // the record is not checked
};

enum class ParseOutcome {
    run,      // options are complete: convert the form
    help,     // --help was given: print the help and exit 0
    version,  // --version was given: print the version and exit 0
    usage     // wrong usage: print the message and a usage hint, exit 2
};

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::run;
    Options options;
    std::string message;  // what is wrong, for ParseOutcome::usage
};

// GNU conventions: "-oFILE" or "-o FILE", "--output=FILE" or "--output FILE",
// any unique abbreviation of a long option, "--" ends the options, and
// operands may stand between options.
ParseResult parse_options(int argc, char **argv);

// The name of a code set as --encoding takes it.
std::string_view encoding_name(std::uint8_t code_set);

// The full help text, and the one-line usage hint printed after a usage error.
const std::string &help_text();
const char *usage_hint();

}  // namespace travolen::cli

#endif
