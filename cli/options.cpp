/*
 * Turns the command line into an Options value, or into a request for help, the version or a usage
 * message. One pass over the arguments sorts each into form file, flag or option with a value,
 * with tables naming the flags and encodings; the first mistake ends the pass. Rules that join
 * several options are tested after the pass, because options may come in any order. Nothing is
 * printed here: the outcome and message go back to the caller.
 */
#include "options.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace travolen::cli {

namespace {

// One accepted spelling and the code set it selects; several spellings may share a code set.
struct EncodingName {
    std::string_view name;
    std::uint8_t code_set;
};

// The names a user may give to --encoding, compared without regard to case.
constexpr std::array<EncodingName, 9> encodings{{
    {"euc-jp", 3},
    {"eucjp", 3},
    {"shift_jis", 4},
    {"shift-jis", 4},
    {"sjis", 4},
    {"utf-8", 5},
    {"utf8", 5},
    {"utf-8-le", 6},
    {"utf8-le", 6},
}};

// Only case is forgiven: a hyphen and an underscore differ, which is why shift_jis and shift-jis
// both stand in the table.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which bytes from 0x80 up would
        // be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Leaves code_set as it was when the name is unknown, so the caller must look at the result.
bool parse_encoding(std::string_view text, std::uint8_t &code_set) {
    for (const auto &e : encodings) {
        if (same_letters(text, e.name)) {
            code_set = e.code_set;
            return true;
        }
    }
    return false;
}

// A whole decimal number within [low, high]; a leading minus is allowed.
bool parse_number(std::string_view text, long long low, long long high, long long &value) {
    if (text.empty()) return false;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars takes a minus but no plus, so the plus is skipped by hand. A lone "+" leaves
    // nothing to read and is refused.
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The end must be reached, or "12x" would pass as 12. Numbers too large for long long come
    // back as an error, and 256 parses but fails a high of 255.
    return error == std::errc() && end == last && value >= low && value <= high;
}

// Ties a switch to the Options member it turns on, so that a new switch needs a table row and no
// new branch in the parser.
struct Flag {
    std::string_view name;
    bool Options::*field;
};

constexpr std::array<Flag, 8> flags{{
    {"--long-lines", &Options::long_lines},
    {"--form-names", &Options::form_names},
    {"--prefix-national", &Options::prefix_national},
    {"--prefix-after", &Options::prefix_after},
    {"--attribute-names", &Options::attribute_names},
    {"--split-national", &Options::split_national},
    {"--type8-alphanumeric", &Options::type8_alphanumeric},
    {"--mode1-only", &Options::mode1_only},
}};

// The options read so far are dropped: a usage result carries only its message.
ParseResult usage_error(std::string message) {
    ParseResult result;
    result.outcome = ParseOutcome::usage;
    result.message = std::move(message);
    return result;
}

}  // namespace

// Starts at 1, behind the program's name. When a valued option is repeated the last value counts,
// while a second form file is an error. Texts are copied into Options, so the result does not
// depend on argv afterwards.
ParseResult parse_options(int argc, char **argv) {
    ParseResult result;
    Options &o = result.options;
    bool have_form = false;
    bool options_done = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];

        // A lone "-" and an empty argument count as form files, and after "--" so does everything,
        // which allows names that begin with a hyphen. The empty test must come before arg[0] is
        // read.
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_form) return usage_error("only one form file can be converted at a time");
            o.form_file = std::string(arg);
            have_form = true;
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        // Returns at once, so later arguments are not looked at and a missing form file is no
        // error; a mistake earlier on the line still wins.
        if (arg == "-h" || arg == "--help") {
            result.outcome = ParseOutcome::help;
            return result;
        }
        if (arg == "--version") {
            result.outcome = ParseOutcome::version;
            return result;
        }

        bool matched = false;
        for (const auto &f : flags) {
            // The whole argument must match: --long-lines=1 is not caught here and is reported
            // further down as an option that takes no value.
            if (arg == f.name) {
                o.*(f.field) = true;
                matched = true;
                break;
            }
        }
        if (matched) continue;

        // Options with a value: "--name VALUE", "--name=VALUE", or "-x VALUE".
        std::string_view name = arg;
        std::string_view value;
        bool inline_value = false;
        if (arg.starts_with("--")) {
            // Cut at the first equals sign, so --prefix=A=B gives the value A=B. Short options are
            // not split: -o=x is an unknown option.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inline_value = true;
            }
        }
        static constexpr std::array<std::string_view, 8> valued{
            "-o", "--output", "-e", "--encoding", "--prefix", "--form-param", "--read-option",
            "--access-param"};
        bool known = false;
        // Tested before a value is fetched, so that an unknown option at the end of the line is
        // called unknown rather than short of a value.
        for (auto v : valued) known = known || name == v;
        if (!known) {
            for (const auto &f : flags) {
                if (name == f.name)
                    return usage_error("option " + std::string(name) + " takes no value");
            }
            return usage_error("unknown option " + std::string(arg));
        }
        if (!inline_value) {
            if (i + 1 >= argc) return usage_error("option " + std::string(name) + " needs a value");
            // The next argument is taken whatever it looks like, which lets --form-param -5 work,
            // but also makes -o --version write to a file of that name. Moving i keeps the loop
            // from reading the value again as an argument.
            value = argv[++i];
        }

        if (name == "-o" || name == "--output") {
            // Reached by --output= or an empty argument.
            if (value.empty()) return usage_error("option " + std::string(name) + " needs a file name");
            o.output_file = std::string(value);
        } else if (name == "-e" || name == "--encoding") {
            if (!parse_encoding(value, o.code_set))
                return usage_error("unknown encoding \"" + std::string(value) +
                                   "\" (use euc-jp, shift_jis, utf-8 or utf-8-le)");
        } else if (name == "--prefix") {
            // Recorded apart from the text, so that an empty prefix can be told from none and gets
            // its own message below.
            o.have_prefix = true;
            o.prefix = std::string(value);
        } else {
            // What is left are the three numeric options. The range is that of the member each one
            // fills, a byte for --read-option and 32 signed bits for the others, so the casts
            // below lose nothing.
            long long n = 0;
            bool byte = name == "--read-option";
            long long low = byte ? 0 : std::numeric_limits<std::int32_t>::min();
            long long high = byte ? 255 : std::numeric_limits<std::int32_t>::max();
            if (!parse_number(value, low, high, n))
                return usage_error("option " + std::string(name) + " needs a whole number from " +
                                   std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                                   std::string(value) + "\"");
            if (name == "--form-param") o.form_param = static_cast<std::int32_t>(n);
            else if (name == "--access-param") o.access_param = static_cast<std::int32_t>(n);
            else o.read_option = static_cast<std::uint8_t>(n);
        }
    }

    if (!have_form) return usage_error("no form file given");
    // Waits until all arguments are read, so --prefix-national may stand before --prefix. With
    // both switches given, the message names --prefix-national.
    if ((o.prefix_national || o.prefix_after) && !o.have_prefix)
        return usage_error(std::string(o.prefix_national ? "--prefix-national" : "--prefix-after") +
                           " needs --prefix TEXT");
    if (o.have_prefix) {
        if (o.prefix.empty()) return usage_error("--prefix needs a non-empty text");
        // Looks for the one-byte space only.
        if (o.prefix.find(' ') != std::string::npos)
            return usage_error("--prefix text must not contain a space");
    }
    return result;
}

const char *usage_hint() {
    return "usage: travolen [options] FORM-FILE (try 'travolen --help')";
}

// Written by hand, not built from the tables above: a new option, encoding or number range has to
// be entered here as well. The raw string is printed as it stands, line breaks and indentation
// included, and is a literal that callers must not free.
const char *help_text() {
    return R"(usage: travolen [options] FORM-FILE

Writes the COBOL data description entries of a level-01 record that mirrors
the screen or print form defined in FORM-FILE (a JSON form definition), one
source line per line, to standard output or to a file.

Output:
  -o, --output FILE        write the record to FILE instead of standard output;
                           FILE is replaced only when the whole record was
                           generated, and nothing is left behind on failure
  -e, --encoding NAME      encoding of Japanese text in the record: utf-8
                           (default), utf-8-le (UTF-8 text for programs that
                           keep national data as little-endian UTF-16),
                           shift_jis or euc-jp
      --long-lines         free lines of up to 250 bytes instead of the
                           80-column reference format (compile with a text
                           column of 250)

Data-names:
      --form-names         name the record and its items with the names the
                           form gives them (Japanese or single-byte); without
                           it the record is named after the form file and each
                           item by its short identifier
      --prefix TEXT        put TEXT in front of every data-name, joined by a
                           hyphen
      --prefix-national    TEXT is Japanese text (given in the encoding of your
                           locale; it is written in the encoding of -e) and is
                           joined by a full-width hyphen
      --prefix-after       put the prefix after the name instead of in front
      --attribute-names    in a form with 3 attribute bytes per item, write
                           NAME-MODE, NAME-OPTION and NAME-COLOR (PIC X each)
                           before each item instead of one FILLER PIC X(3)

Items:
      --split-national     write each national item as a group bearing its
                           name with a FILLER child that holds the PIC N clause
      --type8-alphanumeric give items of item type 8 PIC X instead of PIC 9
      --mode1-only         read every item of the form, also on forms that mark
                           items that are not to be generated (print forms)

Passed to the form-definition services unchanged (rarely needed):
      --form-param N       a 32-bit whole number (default 0)
      --read-option N      a number from 0 to 255 (default 0)
      --access-param N     a 32-bit whole number (default 0)

  -h, --help               show this help and exit
      --version            show the version and exit

Exit status:
  0  the record was written (a prefix of the other kind than a data-name is
     reported on standard error as a warning; the record is written all the
     same)
  1  the form could not be converted: one line on standard error names the
     detail code, its meaning and what is wrong in the form file
  2  wrong usage of the command
)";
}

}  // namespace travolen::cli
