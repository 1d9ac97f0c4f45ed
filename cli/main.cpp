// travolen [options] FORM-FILE...: converts form definition files into the
// data description entries of COBOL records, through frreccr.
//
// Forms are converted on several threads (each with its own control block);
// the main thread reports them in the order given, so that what is written
// does not depend on the number of threads.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/record/layout_listing.h"
#include "command_line.h"
#include "form_conversion.h"
#include "library_versions.h"
#include "named_form.h"
#include "national_prefix.h"
#include "one_line.h"
#include "options.h"
#include "output_file.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#ifndef TRAVOLEN_VERSION
#define TRAVOLEN_VERSION "unknown"
#endif

namespace {

using namespace travolen::cli;

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// False when the environment's locale could not be set up (not installed,
// or no memory for it): the C locale is then in effect.
bool locale_set = true;

// The library uses at most this many bytes of a prefix.
constexpr std::size_t max_prefix_bytes = 179;

// How a form on the command line that stands for standard input is named in
// messages, and the record's name when --record-name is not given.
const std::string standard_input_shown = "<stdin>";
const std::string standard_input_record = "stdin";

int usage(const std::string &message) {
    std::fprintf(stderr, "travolen: %s\n%s\n", message.c_str(), usage_hint());
    return exit_usage;
}

// What is the same for every form of the call.
struct Run {
    const Options &o;
    std::string prefix;        // in the code set's encoding
    std::string input;         // standard input, when a form is "-"
    std::string output_dir;    // with the separator at its end, or empty
};

// What one form gives: what goes to standard error and to standard output.
struct Outcome {
    bool ok = false;
    bool out_of_memory = false;  // reported without needing memory
    std::string messages;
    std::string printed;
};

bool is_standard_input(const std::string &form) { return form == "-"; }

// The record's name when the form file's name cannot be written in the ANSI
// code page and no --record-name is given. RECORD itself is a reserved word
// of COBOL, which no copybook may use as a data-name.
constexpr const char *unwritable_name_record = "FORM-RECORD";

// The name of the record of a form: --record-name, the record of standard
// input, or what the record library makes of the file's name.
std::string record_name_for(const Options &o, const std::string &form) {
    if (o.have_record_name) return o.record_name;
    if (is_standard_input(form)) return standard_input_record;
    return record_name_of_path(form);
}

Outcome convert_one(const Run &run, const std::string &form) {
    const Options &o = run.o;
    Outcome out;
    const std::string shown = is_standard_input(form) ? standard_input_shown : one_line(form);

    // The library opens the form by a path in the ANSI code page. A file
    // whose name cannot be written there is handed over under a name that
    // can: --record-name, or else unwritable_name_record.
    const std::optional<std::string> ansi = is_standard_input(form) ? form : ansi_path(form);
    const std::string library_form = ansi ? *ansi : form;

    // The library names the record after the path it is given; a form named
    // otherwise is handed over under that name.
    std::unique_ptr<NamedForm> named;
    if (is_standard_input(form) || o.have_record_name || !ansi) {
        std::string problem;
        const std::string name = ansi || o.have_record_name ? record_name_for(o, library_form)
                                                            : unwritable_name_record;
        if (!ansi && !o.have_record_name && !o.form_names)
            out.messages = "travolen: warning: " + shown +
                           ": the file's name cannot be written in the ANSI code page; the record is named " +
                           name + " (name it with --record-name NAME)\n";
        named = is_standard_input(form) ? NamedForm::for_bytes(run.input, name, problem)
                                        : NamedForm::for_file(form, name, problem);
        if (!named) {
            out.messages += "travolen: " + shown + ": " + problem + "\n";
            return out;
        }
    }
    // A copybook for -o or --output-dir has its temporary file from the
    // start (an interrupt removes it) and streams into it as it is made, so
    // that memory does not grow with the record; the check reads each line
    // as it passes and keeps only the entries. It is put in place once the
    // record is whole and, with --strict, without findings.
    const bool streamed = (!run.output_dir.empty() || !o.output_file.empty()) && o.listing == Listing::copybook;
    record_output stream;
    if (streamed) {
        const std::string target =
            run.output_dir.empty() ? o.output_file : run.output_dir + record_name_for(o, form) + ".cpy";
        if (std::string problem = stream.open(target); !problem.empty()) {
            out.messages += "travolen: " + problem + "\n";
            return out;
        }
    }
    FormResult result = convert_form(o, run.prefix, named ? named->path() : library_form, shown, named.get(),
                                     streamed ? &stream : nullptr);
    out.messages += result.messages;
    if (!result.converted) return out;

    if (o.listing != Listing::copybook) {
        std::string problem;
        out.printed = list_layout(result.written,
                                  o.listing == Listing::layout_json ? LayoutFormat::json : LayoutFormat::text,
                                  o.code_set, encoding_name(o.code_set), problem);
        if (!problem.empty()) {
            out.messages += "travolen: " + shown + ": " + problem + "\n";
            out.printed.clear();
            return out;
        }
    }

    std::string problem;
    if (streamed)
        problem = stream.commit();
    else if (!run.output_dir.empty())
        problem = write_file_replacing(run.output_dir + record_name_for(o, form) + ".cpy", result.record);
    else if (!o.output_file.empty())
        problem = write_file_replacing(o.output_file, result.record);
    else if (o.listing == Listing::copybook)
        out.printed = std::move(result.record);
    if (!problem.empty()) {
        out.messages += "travolen: " + problem + "\n";
        out.printed.clear();
        return out;
    }
    out.ok = true;
    return out;
}

// Out of memory while converting a form fails that form alone, on whichever
// thread it ran.
Outcome convert_guarded(const Run &run, const std::string &form) noexcept {
    try {
        return convert_one(run, form);
    } catch (const std::bad_alloc &) {
        Outcome outcome;
        outcome.out_of_memory = true;
        return outcome;
    }
}

std::string read_standard_input(bool &ok) {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::string bytes;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, n);
    ok = !std::ferror(stdin);
    return bytes;
}

// Converts every form, `threads` at a time, and hands each outcome to
// `report` in the order of the forms, as soon as it and those before it are
// done.
template <typename Report>
void convert_all(const Run &run, unsigned threads, Report report) {
    const std::vector<std::string> &forms = run.o.form_files;
    if (threads <= 1) {
        for (const std::string &form : forms) report(convert_guarded(run, form));
        return;
    }
    struct Slot {
        bool done = false;
        Outcome outcome;
    };
    std::vector<Slot> slots(forms.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i; (i = next.fetch_add(1)) < forms.size();) {
            Outcome outcome = convert_guarded(run, forms[i]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[i].outcome = std::move(outcome);
                slots[i].done = true;
            }
            finished.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    for (Slot &slot : slots) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return slot.done; });
            outcome = std::move(slot.outcome);
        }
        report(std::move(outcome));
    }
    for (std::thread &w : workers) w.join();
}

int convert(const Options &o) {
    Run run{o, o.prefix, {}, {}};
    if (o.have_prefix && o.prefix_national) {
        auto converted = national_prefix(o.prefix, o.code_set);
        // Without the locale the text cannot be read: that is no fault of the
        // prefix or of its usage.
        if (!converted && !locale_set) {
            std::fprintf(stderr, "travolen: the locale of the environment could not be set up (not installed, "
                                 "or out of memory), so the national prefix cannot be read\n");
            return exit_failed;
        }
        if (!converted)
            return usage("the national prefix \"" + o.prefix +
                         "\" is not valid text in this locale or cannot be written in " +
                         std::string(encoding_name(o.code_set)));
        run.prefix = *converted;
    }
    if (run.prefix.size() > max_prefix_bytes)
        return usage("the prefix is " + std::to_string(run.prefix.size()) + " bytes long; at most " +
                     std::to_string(max_prefix_bytes) + " bytes can be used");

    if (!o.output_dir.empty()) {
        // Each record needs a file of its own in the folder.
        std::set<std::string> names;
        for (const std::string &form : o.form_files) {
            const std::string name = record_name_for(o, form);
            if (!record_name_problem(name).empty())
                return usage(one_line(form) + ": no file name in " + one_line(o.output_dir) + " can be made from this name (" +
                             record_name_problem(name) + "); give --record-name NAME");
            if (!names.insert(name).second)
                return usage("two forms would both be written to " + one_line(o.output_dir) + "/" + name + ".cpy");
        }
        std::error_code error;
        std::filesystem::create_directories(o.output_dir, error);
        if (error) {
            std::fprintf(stderr, "travolen: cannot make the folder %s: %s\n", one_line(o.output_dir).c_str(),
                         error.message().c_str());
            return exit_failed;
        }
        run.output_dir = o.output_dir;
        if (run.output_dir.back() != '/' && run.output_dir.back() != '\\') run.output_dir += '/';
    }
    if (std::find(o.form_files.begin(), o.form_files.end(), "-") != o.form_files.end()) {
        bool ok = false;
        run.input = read_standard_input(ok);
        if (!ok) {
            std::fprintf(stderr, "travolen: cannot read standard input\n");
            return exit_failed;
        }
    }

    unsigned threads = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : std::thread::hardware_concurrency();
    threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(o.form_files.size()));

    // Several layouts in JSON make one array; several tables are parted by
    // a blank line.
    const bool json_array = o.listing == Listing::layout_json && o.form_files.size() > 1;
    bool any_failed = false;
    bool output_failed = false;
    std::size_t printed_count = 0;
    auto print = [&](std::string_view text) {
        if (output_failed) return;
        std::string problem = write_stdout(text);
        if (!problem.empty()) {
            std::fprintf(stderr, "travolen: %s\n", problem.c_str());
            output_failed = true;
        }
    };
    if (json_array) print("[\n");
    convert_all(run, threads, [&](Outcome outcome) {
        if (outcome.out_of_memory) {
            std::fputs("travolen: out of memory\n", stderr);
            any_failed = true;
            return;
        }
        if (!outcome.messages.empty()) std::fputs(outcome.messages.c_str(), stderr);
        if (!outcome.ok) any_failed = true;
        if (outcome.printed.empty()) return;
        if (printed_count > 0 && o.listing != Listing::copybook) print(json_array ? ",\n" : "\n");
        if (json_array && outcome.printed.back() == '\n') outcome.printed.pop_back();
        print(outcome.printed);
        ++printed_count;
    });
    if (json_array) print("\n]\n");
    return any_failed || output_failed ? exit_failed : exit_done;
}

int run(int argc, char **argv) {
    // No memory for the locale is no reason to go on in another one; an
    // unknown locale is (the C locale stays).
    errno = 0;
    locale_set = std::setlocale(LC_ALL, "") != nullptr;
    if (!locale_set && errno == ENOMEM) throw std::bad_alloc();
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
    return convert(parsed.options);
}

}  // namespace

int main(int argc, char **argv) {
    // Out of memory anywhere is one line and exit status 1; what was begun is
    // undone as the stack unwinds (a temporary file goes with it).
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("travolen: out of memory\n", stderr);
        return exit_failed;
    }
}
