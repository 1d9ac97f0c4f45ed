/*
 * Turns the argument vector into a ParseResult, driven by one table, option_specs, from which the
 * help text is built as well. parse_options walks the arguments once: find_long or find_letter
 * picks a row, apply stores the value in Options, and the first fault, --help or --version ends
 * the walk. Rules that span several options wait for check_complete, which runs only when the walk
 * reaches the end, so the order of the options does not matter to them. An option with a value
 * that is given twice keeps the last one, while form files add up.
 */
#include "options/options.h"

#include "forms/record_name.h"
#include "text/one_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>

#include "copybook/dialect.h"
#include "platform/command_platform.h"

namespace travolen::cli {

namespace {

struct EncodingName {
    std::string_view name;
    std::uint8_t code_set;
};

// The names a user may give to --encoding, compared without regard to case;
// the first name of each code set is the one messages use.
constexpr std::array<EncodingName, 9> encodings{{
    {"euc-jp", RECCR_EUC_JP},
    {"eucjp", RECCR_EUC_JP},
    {"shift_jis", RECCR_SHIFT_JIS},
    {"shift-jis", RECCR_SHIFT_JIS},
    {"sjis", RECCR_SHIFT_JIS},
    {"utf-8", RECCR_UTF8_BE},
    {"utf8", RECCR_UTF8_BE},
    {"utf-8-le", RECCR_UTF8_LE},
    {"utf8-le", RECCR_UTF8_LE},
}};

// Compares two names without regard to letter case, so "Shift_JIS" equals "shift_jis". The lengths
// must agree first, which lets the loop index both views with one counter.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A plain char can be negative for bytes above 0x7F, and std::tolower is undefined for
        // negative values other than EOF, so each byte goes through unsigned char.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Writes code_set only on a match, so a failed call leaves the caller's value as it was. Only
// letter case is ignored: a hyphen and an underscore stay different, which is why the table lists
// both shift_jis and shift-jis.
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
    // Must come before *first is read below, since an empty view has no first character.
    if (text.empty()) return false;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // std::from_chars takes a leading minus but no plus, so a plus is stepped over here. A lone
    // "+" then leaves an empty range, which from_chars rejects.
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12x" stops before last and fails, and a number too large
    // for long long comes back with an error code. With the limits of --jobs, "300" parses but is
    // above 256. As value may be written even then, callers use it only when the result is true.
    return error == std::errc() && end == last && value >= low && value <= high;
}

// What an option does with its value.
enum class Action { flag, output, output_dir, record_name, layout, encoding, prefix, number, dialect, help, version };

// One row of the option table. Action::flag is the default action, so a row without .action must
// set .flag, and a row with Action::number must set .number: apply follows these member pointers
// without testing them. The designated initializers of the table must keep the order of the fields
// here. An empty value is what tells the parser that the option takes none.
struct OptionSpec {
    std::string_view name{};          // the long name, without "--"
    char letter = 0;                  // the short name, or 0 for none
    std::string_view value{};         // the value's name in the help; empty: takes no value
    bool value_optional = false;      // the value is given only as --name=VALUE
    Action action = Action::flag;
    bool Options::*flag = nullptr;    // set by Action::flag
    std::int32_t Options::*number = nullptr;  // set by Action::number, within [low, high]
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
    std::string_view section{};       // the heading the help lists the option under
    std::string_view help{};          // its lines in the help, joined by '\n'
};

// build_help prints a heading whenever the section differs from that of the row before, so rows
// that share a section must stand together in option_specs or their heading appears twice.
constexpr std::string_view output_section = "Output";
constexpr std::string_view names_section = "Data-names";
constexpr std::string_view items_section = "Items";
constexpr std::string_view check_section = "Check of the record";
constexpr std::string_view services_section =
    "Passed to the form-definition services unchanged (rarely needed)";

// Every option of the command, in the order of the help.
constexpr auto option_specs = std::to_array<OptionSpec>({
    {.name = "output", .letter = 'o', .value = "FILE", .action = Action::output,
     .section = output_section,
     .help = "write the record to FILE instead of standard output;\n"
             "FILE is replaced only when the whole record was\n"
             "generated, and nothing is left behind on failure; a\n"
             "FILE that holds the record already is left untouched"},
    {.name = "output-dir", .value = "DIR", .action = Action::output_dir, .section = output_section,
     .help = "write each record to DIR/NAME.cpy, NAME being the\n"
             "form file's name up to its first period (or\n"
             "--record-name); each file is replaced only when its\n"
             "record was generated whole, and left untouched when\n"
             "it holds the record already. DIR is made if missing"},
    {.name = "layout", .value = "[=json]", .value_optional = true, .action = Action::layout,
     .section = output_section,
     .help = "print where each entry stands in the record (level,\n"
             "start, end, length, OCCURS, picture, usage, name)\n"
             "instead of the record; with -o or --output-dir the\n"
             "record is written there and the layout printed.\n"
             "--layout=json prints it as JSON"},
    {.name = "jobs", .letter = 'j', .value = "N", .action = Action::number, .number = &Options::jobs,
     .low = 1, .high = 256, .section = output_section,
     .help = "convert N forms at a time (default: one per core);\n"
             "the output is the same whatever N"},
    {.name = "encoding", .letter = 'e', .value = "NAME", .action = Action::encoding,
     .section = output_section,
     .help = "encoding of Japanese text in the record: utf-8\n"
             "(default), utf-8-le (UTF-8 text for programs that\n"
             "keep national data as little-endian UTF-16),\n"
             "shift_jis or euc-jp"},
    {.name = "long-lines", .flag = &Options::long_lines, .section = output_section,
     .help = "free lines of up to 250 bytes instead of the\n"
             "80-column reference format (compile with a text\n"
             "column of 250)"},
    {.name = "form-names", .flag = &Options::form_names, .section = names_section,
     .help = "name the record and its items with the names the\n"
             "form gives them (Japanese or single-byte); without\n"
             "it the record is named after the form file and each\n"
             "item by its short identifier"},
    {.name = "record-name", .value = "NAME", .action = Action::record_name, .section = names_section,
     .help = "name the record NAME instead of after the form\n"
             "file (one form only); without it the record of\n"
             "standard input (-) is named stdin"},
    {.name = "prefix", .value = "TEXT", .action = Action::prefix, .section = names_section,
     .help = "put TEXT in front of every data-name, joined by a\n"
             "hyphen"},
    {.name = "prefix-national", .flag = &Options::prefix_national, .section = names_section,
     .help = "TEXT is Japanese text (given in the encoding of your\n"
             "locale; it is written in the encoding of -e) and is\n"
             "joined by a full-width hyphen"},
    {.name = "prefix-after", .flag = &Options::prefix_after, .section = names_section,
     .help = "put the prefix after the name instead of in front"},
    {.name = "attribute-names", .flag = &Options::attribute_names, .section = names_section,
     .help = "in a form with 3 attribute bytes per item, write\n"
             "NAME-MODE, NAME-OPTION and NAME-COLOR (PIC X each)\n"
             "before each item instead of one FILLER PIC X(3)"},
    {.name = "split-national", .flag = &Options::split_national, .section = items_section,
     .help = "write each national item as a group bearing its\n"
             "name with a FILLER child that holds the PIC N clause"},
    {.name = "type8-alphanumeric", .flag = &Options::type8_alphanumeric, .section = items_section,
     .help = "give items of item type 8 PIC X instead of PIC 9"},
    {.name = "mode1-only", .flag = &Options::mode1_only, .section = items_section,
     .help = "read every item of the form, also on forms that mark\n"
             "items that are not to be generated (print forms)"},
    {.name = "dialect", .value = "NAME", .action = Action::dialect, .section = check_section,
     .help = "check the record against the COBOL dialect NAME, as\n"
             "cobc -std names it: default (GnuCOBOL's default),\n"
             "cobol85, cobol2002, cobol2014, ibm or mf; each finding\n"
             "is told as FORM-FILE:LINE:COLUMN: warning: ..."},
    {.name = "strict", .flag = &Options::strict, .section = check_section,
     .help = "every finding of the check is an error: exit 1 and\n"
             "nothing written"},
    {.name = "no-check", .flag = &Options::no_check, .section = check_section,
     .help = "do not check the record"},
    {.name = "form-param", .value = "N", .action = Action::number, .number = &Options::form_param,
     .section = services_section, .help = "a 32-bit whole number (default 0)"},
    {.name = "read-option", .value = "N", .action = Action::number,
     .number = &Options::read_option, .low = 0, .high = 255, .section = services_section,
     .help = "a number from 0 to 255 (default 0)"},
    {.name = "access-param", .value = "N", .action = Action::number,
     .number = &Options::access_param, .section = services_section,
     .help = "a 32-bit whole number (default 0)"},
    {.name = "help", .letter = 'h', .action = Action::help, .help = "show this help and exit"},
    {.name = "version", .action = Action::version, .help = "show the versions of the command and of the\n"
                                                         "libraries it loaded, and exit"},
});

// The column at which the help's descriptions start.
constexpr std::size_t help_column = 27;

constexpr std::string_view help_intro = R"(usage: travolen [options] FORM-FILE...

Writes the COBOL data description entries of a level-01 record that mirrors
the screen or print form defined in FORM-FILE (a JSON form definition), one
source line per line, to standard output or to a file. FORM-FILE "-" reads
the form from standard input. Several forms are converted in one call: their
records go to standard output one after another in the order given, or with
--output-dir each to a file of its own.
)";

// The line break right after the opening parenthesis belongs to the text and gives the blank line
// that separates this part from the last option.
constexpr std::string_view help_exit_status = R"(
Diagnostics name the place in the form file that causes them, as editors and
compilers do: FORM-FILE:LINE:COLUMN: warning: ... (or error: ...).

Exit status:
  0  every record was written; what the check found, and a prefix of the
     other kind than a data-name, are told on standard error as warnings
  1  a form could not be converted (or --strict and there were warnings):
     each fault is told on standard error with the detail code, and that
     form's record is not written; the other forms are converted all the
     same
  2  wrong usage of the command

Example:
  travolen -e shift_jis -o order.cpy order-entry.json
                           writes the record of the form order-entry.json
                           into order.cpy, with Japanese text in Shift_JIS

The form format: the README's "Form definition files", and the JSON Schema
share/travolen/form.schema.json of the installation, which editors use to
check and complete a form that names it in a "$schema" key.
)";

// Lays out the help from option_specs, so a new row shows up here without further work. Each row
// becomes a head with the names and the value, padded to help_column, followed by its description.
std::string build_help() {
    std::string text(help_intro);
    const OptionSpec *previous = nullptr;
    for (const auto &spec : option_specs) {
        // The first row has no predecessor and starts a section in any case. --help and --version
        // have an empty section: they get the blank line that sets them apart, but no heading.
        if (previous == nullptr || spec.section != previous->section) {
            text += '\n';
            if (!spec.section.empty()) text.append(spec.section).append(":\n");
        }
        previous = &spec;
        // Both branches are six characters wide, so the long names line up whether or not there is
        // a short one.
        std::string head = spec.letter != 0 ? std::string("  -") + spec.letter + ", " : "      ";
        head.append("--").append(spec.name);
        // An optional value is joined directly to the name because its text brings its own "=",
        // giving "--layout[=json]"; a required one follows a blank, as in "--output FILE".
        if (!spec.value.empty()) head.append(spec.value_optional ? "" : " ").append(spec.value);
        // Pads up to the description column: "  -o, --output FILE" has 19 characters and gets 8
        // blanks to reach 27. A head of 27 or more gets one blank, which keeps it apart from the
        // description and the subtraction from wrapping around.
        head.append(head.size() < help_column ? help_column - head.size() : 1, ' ');
        text += head;
        for (char c : spec.help) {
            text += c;
            // Lines after the first are indented here, so the help strings in the table carry no
            // indentation. They do not end in a line break either, since one is added after the
            // loop.
            if (c == '\n') text.append(help_column, ' ');
        }
        text += '\n';
    }
    text.append(help_exit_status);
    text.append(documentation_pointer);
    return text;
}

// Records a wrong usage and returns true, the value with which apply says that parsing ends, so
// apply can write "return fail(...)". The message goes without the program's name, which usage()
// puts in front.
bool fail(ParseResult &result, std::string message) {
    result.outcome = ParseOutcome::usage;
    result.message = std::move(message);
    return true;
}

// Rows without a short name hold 0 as their letter. That cannot match, because the characters
// passed in come from inside an argument, before its terminating zero.
const OptionSpec *find_letter(char letter) {
    for (const auto &spec : option_specs) {
        if (spec.letter == letter) return &spec;
    }
    return nullptr;
}

// The option that name spells in full or abbreviates uniquely. Sets message
// and returns nothing when there is no such option.
const OptionSpec *find_long(std::string_view name, std::string_view arg, std::string &message) {
    const OptionSpec *found = nullptr;
    int count = 0;
    std::string candidates;
    for (const auto &spec : option_specs) {
        // An exact name wins at once, even when longer names begin with it. Without this,
        // "--prefix" would be ambiguous with --prefix-national and --prefix-after.
        if (spec.name == name) return &spec;
        // An empty name, as in "--=x", begins every option name; skipping it makes the argument an
        // unknown option instead of one that is ambiguous among all of them.
        if (name.empty() || !spec.name.starts_with(name)) continue;
        found = &spec;
        // The count goes up in the same expression that picks the separator, so the first
        // candidate has no comma before it: "--out" collects "--output, --output-dir".
        candidates.append(++count > 1 ? ", --" : "--").append(spec.name);
    }
    if (count == 1) return found;
    // An unknown option is shown as it was typed, with any "=VALUE", while an ambiguous one is
    // shown by its name alone, followed by the candidates.
    message = count == 0 ? "unknown option " + std::string(arg)
                         : "option --" + std::string(name) + " is ambiguous: it could be " +
                               candidates;
    return nullptr;
}

// True when text is one of the values that an option takes only after "=".
bool is_optional_value(const OptionSpec &spec, std::string_view text) {
    // Used by parse_options to notice a value that was given without "=". The words must stay in
    // step with those that apply accepts for Action::layout.
    return spec.action == Action::layout && (text == "json" || text == "text");
}

// Does what the option says with its value. Returns true when parsing ends
// here: help, version, or wrong usage.
bool apply(const OptionSpec &spec, const std::string &shown, std::string_view value,
           ParseResult &result) {
    Options &o = result.options;
    switch (spec.action) {
    case Action::flag:
        // Flags can only be switched on; no option sets one back to false, and repeating one
        // changes nothing.
        o.*(spec.flag) = true;
        return false;
    case Action::help:
        result.outcome = ParseOutcome::help;
        return true;
    case Action::version:
        result.outcome = ParseOutcome::version;
        return true;
    case Action::output:
        // An empty output_file means standard output in Options, so an empty value is refused here
        // rather than silently read as that default. The same holds for output_dir, where empty
        // means no output folder.
        if (value.empty()) return fail(result, "option " + shown + " needs a file name");
        o.output_file = std::string(value);
        return false;
    case Action::output_dir:
        if (value.empty()) return fail(result, "option " + shown + " needs a folder name");
        o.output_dir = std::string(value);
        return false;
    case Action::record_name:
        // The separate flag keeps an empty name apart from an option that was not given, so
        // check_complete still examines the name after "--record-name=".
        o.have_record_name = true;
        o.record_name = std::string(value);
        return false;
    case Action::layout:
        // The value is empty when --layout stands alone, and also for "--layout="; both choose the
        // text table.
        if (value.empty() || value == "text") o.listing = Listing::layout_text;
        else if (value == "json") o.listing = Listing::layout_json;
        else return fail(result, "unknown layout format \"" + std::string(value) + "\" (use --layout or --layout=json)");
        return false;
    case Action::encoding:
        if (!parse_encoding(value, o.code_set))
            return fail(result, "unknown encoding \"" + std::string(value) +
                                    "\" (use euc-jp, shift_jis, utf-8 or utf-8-le)");
        return false;
    case Action::prefix:
        // As with the record name, the flag lets check_complete tell an empty prefix from none and
        // refuse it with a message of its own.
        o.have_prefix = true;
        o.prefix = std::string(value);
        return false;
    case Action::dialect: {
        // Matched in any letter case, as encoding names are.
        const copybook::dialect *d = copybook::find_dialect(value);
        if (!d)
            return fail(result, "unknown dialect \"" + std::string(value) + "\" (use " +
                                    std::string(copybook::dialect_names()) + ")");
        // Keeps the name from the dialect table rather than the user's spelling, so later uses see
        // one form of it.
        o.dialect = std::string(d->name);
        return false;
    }
    case Action::number: {
        long long n = 0;
        // The row supplies the limits both for the test and for the message. As --jobs starts at
        // 1, its default of 0, one thread per core, cannot be asked for by number.
        if (!parse_number(value, spec.low, spec.high, n))
            return fail(result, "option " + shown + " needs a whole number from " +
                                    std::to_string(spec.low) + " to " + std::to_string(spec.high) +
                                    ", not \"" + std::string(value) + "\"");
        // The cast loses nothing: n lies between low and high, which are themselves 32-bit values.
        o.*(spec.number) = static_cast<std::int32_t>(n);
        return false;
    }
    }
    return false;
}

// The checks that need all the options.
void check_complete(ParseResult &result) {
    // The tests form one chain, so only the first rule broken is told, and later tests can rely on
    // earlier ones having passed. When none applies, the outcome stays run.
    const Options &o = result.options;
    if (o.form_files.empty()) {
        fail(result, "no form file given");
    } else if (o.have_record_name && o.form_files.size() > 1) {
        fail(result, "--record-name names the record of one form, not of " +
                         std::to_string(o.form_files.size()));
    } else if (o.have_record_name && !record_name_problem(o.record_name).empty()) {
        fail(result, "--record-name \"" + o.record_name + "\": " + record_name_problem(o.record_name));
    } else if (std::count(o.form_files.begin(), o.form_files.end(), "-") > 1) {
        fail(result, "standard input (-) can be given once");
    } else if (!o.output_file.empty() && !o.output_dir.empty()) {
        fail(result, "-o FILE and --output-dir DIR cannot be given together");
    } else if (!o.output_file.empty() && o.form_files.size() > 1) {
        fail(result, "-o FILE takes the record of one form; use --output-dir DIR for " +
                         std::to_string(o.form_files.size()) + " forms");
    } else if ((o.prefix_national || o.prefix_after) && !o.have_prefix) {
        // When both options are given without --prefix, the message names --prefix-national only.
        fail(result, std::string(o.prefix_national ? "--prefix-national" : "--prefix-after") +
                         " needs --prefix TEXT");
    } else if (o.strict && o.no_check) {
        fail(result, "--strict makes the findings of the check errors; it cannot go with --no-check");
    } else if (o.have_prefix && o.prefix.empty()) {
        fail(result, "--prefix needs a non-empty text");
    } else if (o.have_prefix && o.prefix.find(' ') != std::string::npos) {
        fail(result, "--prefix text must not contain a space");
    } else if (o.have_prefix && holds_control_character(o.prefix)) {
        fail(result, "--prefix text must not contain a control character");
    }
}

}  // namespace

ParseResult parse_options(int argc, char **argv) {
    // The outcome starts as run and changes only through fail or through apply for --help and
    // --version.
    ParseResult result;
    bool options_done = false;
    int i = 1;
    // The next argument as the value of the option shown, or nothing (and
    // the usage error set) when there is none.
    auto next_value = [&](const std::string &shown, std::string_view &value) {
        // Takes the next argument whatever it looks like: in "-o --strict" the file name is
        // "--strict". Moving i here keeps the main loop from reading the value again as an option
        // or a form file.
        if (i + 1 >= argc) {
            fail(result, "option " + shown + " needs a value");
            return false;
        }
        value = argv[++i];
        return true;
    };

    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A lone "-", which stands for standard input, and an empty argument are too short to be
        // options and count as form files. After "--" everything does, even "--help".
        if (options_done || arg.size() < 2 || arg[0] != '-') {
            result.options.form_files.emplace_back(arg);
        } else if (arg == "--") {
            options_done = true;
        } else if (arg.starts_with("--")) {
            std::string_view name = arg.substr(2);
            std::string_view value;
            // The first "=" divides name from value, so "--prefix=a=b" has the value "a=b".
            // Whether one was found is kept in eq, because an empty value alone cannot tell
            // "--output=" from "--output".
            const auto eq = name.find('=');
            if (eq != std::string_view::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
            std::string message;
            const OptionSpec *spec = find_long(name, arg, message);
            if (spec == nullptr) {
                fail(result, message);
                return result;
            }
            // Messages use the full name from the table, so a fault in "--enc=x" is told of
            // --encoding.
            const std::string shown = "--" + std::string(spec->name);
            // Testing eq rather than the value also refuses "--strict=", where nothing follows the
            // sign.
            if (spec->value.empty() && eq != std::string_view::npos) {
                fail(result, "option " + shown + " takes no value");
                return result;
            }
            // Only a required value without "=" comes from the next argument. "--output="
            // therefore does not swallow what follows; its empty value reaches apply, which
            // refuses it.
            if (!spec->value.empty() && !spec->value_optional && eq == std::string_view::npos &&
                !next_value(shown, value))
                return result;
            // True means that the result is final. Returning here skips check_complete, so --help
            // works without a form file.
            if (apply(*spec, shown, value, result)) return result;
            // "--layout json": the value was meant, but without "=" it is
            // taken for a form file. Said when no such file is there.
            if (spec->value_optional && eq == std::string_view::npos && i + 1 < argc &&
                is_optional_value(*spec, argv[i + 1]) && !std::filesystem::exists(argv[i + 1])) {
                // Appended, not "\"" + std::string(...): GCC 12 takes that for an
                // overlapping copy (a false -Wrestrict).
                std::string message = "\"";
                message += argv[i + 1];
                message += "\" after " + shown +
                           " is taken for a form file, and there is none of that name; an optional value goes "
                           "after \"=\": " + shown + "=" + argv[i + 1];
                fail(result, message);
                return result;
            }
        } else {
            // One or more short options; one that takes a value takes the
            // rest of the argument, or else the next argument.
            for (std::size_t at = 1; at < arg.size(); ++at) {
                // Only the one letter is shown, not the whole argument, so a message about a group
                // of letters points at the one concerned.
                const std::string shown = std::string("-") + arg[at];
                const OptionSpec *spec = find_letter(arg[at]);
                if (spec == nullptr) {
                    fail(result, "unknown option " + shown);
                    return result;
                }
                std::string_view value;
                if (!spec->value.empty()) {
                    // The rest of the argument is taken as it stands: "-j4" gives "4", and "-j=4"
                    // gives "=4", which is no number. The next argument is used only when the
                    // letter comes last.
                    if (at + 1 < arg.size()) value = arg.substr(at + 1);
                    else if (!next_value(shown, value)) return result;
                }
                if (apply(*spec, shown, value, result)) return result;
                // The value has used up the rest of the argument, so its characters must not be
                // read as further option letters.
                if (!spec->value.empty()) break;
            }
        }
    }
    check_complete(result);
    return result;
}

// The reverse of parse_encoding. Returns an empty view for a code set that the table does not
// list; the view otherwise refers to a string literal and stays valid.
std::string_view encoding_name(std::uint8_t code_set) {
    for (const auto &e : encodings) {
        if (e.code_set == code_set) return e.name;
    }
    return {};
}

// Has no line break at its end, since usage() adds one when it prints the hint.
const char *usage_hint() {
    return "usage: travolen [options] FORM-FILE... (try 'travolen --help')";
}

// The text is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. Initialization of a local static is thread-safe.
const std::string &help_text() {
    static const std::string text = build_help();
    return text;
}

}  // namespace travolen::cli
