#include "conversion/one_form.h"

#include <memory>
#include <new>
#include <optional>

#include "conversion/form_conversion.h"
#include "copybook/layout_listing.h"
#include "forms/named_form.h"
#include "forms/standard_input.h"
#include "output/output_file.h"
#include "platform/command_platform.h"
#include "text/one_line.h"
#include "text/utf8_text.h"

namespace travolen::cli {

namespace {

// The record's name when the form file's name cannot be written in the ANSI
// code page and no --record-name is given. RECORD itself is a reserved word
// of COBOL, which no copybook may use as a data-name.
constexpr const char *unwritable_name_record = "FORM-RECORD";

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
    const std::string target = output_file_for(run, form);
    const bool streamed = !target.empty() && o.listing == Listing::copybook;
    record_output stream;
    if (streamed) {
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
        out.printed = copybook::list_layout(
            result.written, o.listing == Listing::layout_json ? copybook::LayoutFormat::json : copybook::LayoutFormat::text,
            o.code_set, encoding_name(o.code_set), utf8_text(form), problem);
        if (!problem.empty()) {
            out.messages += "travolen: " + shown + ": " + problem + "\n";
            out.printed.clear();
            return out;
        }
    }

    std::string problem;
    if (streamed)
        problem = stream.commit();
    else if (!target.empty())
        problem = write_file_replacing(target, result.record);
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

}  // namespace

Outcome convert_one_form(const Run &run, const std::string &form) noexcept {
    try {
        return convert_one(run, form);
    } catch (const std::bad_alloc &) {
        Outcome outcome;
        outcome.out_of_memory = true;
        return outcome;
    }
}

}  // namespace travolen::cli
