// travolen [options] FORM-FILE...: converts form definition files into the
// data description entries of COBOL records, through frreccr.
//
// The data flows one way: the options (options/) give the forms to convert
// (forms/), each form goes through one conversion (conversion/), several at
// a time (batch/), and its outputs are written in the order given (output/).
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "batch/batch.h"
#include "exit_status.h"
#include "forms/forms_to_convert.h"
#include "options/library_versions.h"
#include "options/options.h"
#include "options/usage.h"
#include "output/outcome_report.h"
#include "platform/command_platform.h"

#ifndef TRAVOLEN_VERSION
#define TRAVOLEN_VERSION "unknown"
#endif

namespace {

using namespace travolen::cli;

int convert(const Options &o, bool locale_set) {
    Run run{o, {}, {}, {}};
    if (std::optional<int> status = prepare_run(run, locale_set)) return *status;
    OutcomeReport report(o);
    report.begin();
    convert_all(run, threads_for(o), [&](Outcome outcome) { report.add(std::move(outcome)); });
    report.end();
    return report.failed() ? exit_failed : exit_done;
}

int run(int argc, char **argv) {
    // The command takes two things from the locale: its character set
    // (LC_CTYPE), in which arguments and national text are read, and the
    // system's messages (LC_MESSAGES) in failures. No other category plays a
    // part, and each would cost every run its own file reads to set up. No
    // memory for the locale is no reason to go on in another one; an
    // unknown locale is (the C locale stays, and a national prefix cannot
    // be read).
    errno = 0;
    const bool locale_set = std::setlocale(LC_CTYPE, "") != nullptr;
    if (!locale_set && errno == ENOMEM) throw std::bad_alloc();
#ifdef LC_MESSAGES
    if (locale_set) std::setlocale(LC_MESSAGES, "");
#endif
    set_binary_stdout();

    Arguments arguments = command_arguments(argc, argv);
    ParseResult parsed = parse_options(arguments.count(), arguments.values());
    switch (parsed.outcome) {
    case ParseOutcome::help:
        std::fputs(help_text().c_str(), stdout);
        return exit_done;
    case ParseOutcome::version:
        std::printf("travolen %s\n%s", TRAVOLEN_VERSION, library_versions().c_str());
        return exit_done;
    case ParseOutcome::usage:
        return usage(parsed.message);
    case ParseOutcome::run:
        break;
    }
    return convert(parsed.options, locale_set);
}

}  // namespace

int main(int argc, char **argv) {
    // A conversion frees large blocks and then allocates as much again.
    keep_freed_memory();
    // Out of memory anywhere is one line and exit status 1; what was begun is
    // undone as the stack unwinds (a temporary file goes with it).
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("travolen: out of memory\n", stderr);
        return exit_failed;
    } catch (const std::exception &e) {
        // A system resource that failed (a lock, a thread): one line, never
        // an abort.
        std::fprintf(stderr, "travolen: %s\n", e.what());
        return exit_failed;
    }
}
