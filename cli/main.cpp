// travolen [options] FORM-FILE: converts one form definition file into the
// data description entries of a COBOL record, through frreccr.
#include <clocale>
#include <cstdio>
#include <string>

#include "detail_text.h"
#include "national_prefix.h"
#include "options.h"
#include "output_file.h"
#include "pelkarin.h"
#include "travolen.h"

#ifndef TRAVOLEN_VERSION
#define TRAVOLEN_VERSION "unknown"
#endif

namespace {

using namespace travolen::cli;

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// The library uses at most this many bytes of a prefix.
constexpr std::size_t max_prefix_bytes = 179;

int usage(const std::string &message) {
    std::fprintf(stderr, "travolen: %s\n%s\n", message.c_str(), usage_hint());
    return exit_usage;
}

// One line on standard error: the detail code, its meaning, and what the
// form-definition services said about the file, when they said anything.
void report_failure(const std::string &form_file, int detail) {
    const char *said = pelkarin_last_error();
    if (said != nullptr && *said != '\0')
        std::fprintf(stderr, "travolen: detail %d (%s): %s\n", detail, detail_meaning(detail), said);
    else
        std::fprintf(stderr, "travolen: %s: detail %d (%s)\n", form_file.c_str(), detail,
                     detail_meaning(detail));
}

// One call of frreccr with the given function; a failure is reported.
bool call(reccr_ctl &ctl, int function, const std::string &form_file) {
    ctl.function = function;
    if (frreccr(&ctl) == 0) return true;
    report_failure(form_file, ctl.detail);
    return false;
}

int convert(const Options &o, const std::string &form_file) {
    std::string prefix = o.prefix;
    if (o.have_prefix && o.prefix_national) {
        auto converted = national_prefix(o.prefix, o.code_set);
        if (!converted)
            return usage("the national prefix \"" + o.prefix +
                         "\" is not valid text in this locale or cannot be written in " +
                         std::string(encoding_name(o.code_set)));
        prefix = *converted;
    }
    if (prefix.size() > max_prefix_bytes)
        return usage("the prefix is " + std::to_string(prefix.size()) + " bytes long; at most " +
                     std::to_string(max_prefix_bytes) + " bytes can be used");

    char line[256];
    reccr_ctl ctl{};
    ctl.form_param = o.form_param;
    ctl.line_out = line;
    ctl.long_lines = o.long_lines ? 1 : 0;
    ctl.form_path = form_file.c_str();
    ctl.mode1_only = o.mode1_only ? 1 : 0;
    ctl.national_names = o.form_names ? 1 : 0;
    ctl.attr_names = o.attribute_names ? 1 : 0;
    ctl.split_national = o.split_national ? 1 : 0;
    ctl.kind8_alnum = o.type8_alphanumeric ? 1 : 0;
    ctl.prefix_len = static_cast<std::uint16_t>(o.have_prefix ? prefix.size() : 0);
    ctl.prefix = prefix.c_str();
    ctl.prefix_national = o.prefix_national ? 1 : 0;
    ctl.prefix_after = o.prefix_after ? 1 : 0;
    ctl.code_set = o.code_set;
    ctl.read_option = static_cast<std::uint8_t>(o.read_option);
    ctl.access_param = o.access_param;

    if (!call(ctl, RECCR_OPEN, form_file)) return exit_failed;

    // The whole record is collected first, so that a failure part-way leaves
    // no half-written output behind.
    std::string text;
    bool warned = false;
    for (;;) {
        if (!call(ctl, RECCR_NEXT_LINE, form_file)) {
            ctl.function = RECCR_CLOSE;
            frreccr(&ctl);
            return exit_failed;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        if (ctl.detail == RECCR_PREFIX_KIND && !warned) {
            std::fprintf(stderr,
                         "travolen: warning: detail %d (%s): the prefix is %s but a data-name is "
                         "%s; the record is written all the same\n",
                         RECCR_PREFIX_KIND, detail_meaning(RECCR_PREFIX_KIND),
                         o.prefix_national ? "national" : "single-byte",
                         o.prefix_national ? "single-byte" : "national");
            warned = true;
        }
        text.append(line, ctl.line_len);
        text.push_back('\n');
    }

    if (!call(ctl, RECCR_CLOSE, form_file)) return exit_failed;

    std::string problem = o.output_file.empty() ? write_stdout(text)
                                                : write_file_replacing(o.output_file, text);
    if (!problem.empty()) {
        std::fprintf(stderr, "travolen: %s\n", problem.c_str());
        return exit_failed;
    }
    return exit_done;
}

}  // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    set_binary_stdout();

    ParseResult parsed = parse_options(argc, argv);
    switch (parsed.outcome) {
    case ParseOutcome::help:
        std::fputs(help_text().c_str(), stdout);
        return exit_done;
    case ParseOutcome::version:
        std::printf("travolen %s\n", TRAVOLEN_VERSION);
        return exit_done;
    case ParseOutcome::usage:
        return usage(parsed.message);
    case ParseOutcome::run:
        break;
    }
    return convert(parsed.options, parsed.options.form_files.front());
}
