#include "conversion/one_form.h"

#include <memory>
#include <new>
#include <optional>

#include "conversion/form_conversion.h"
#include "copybook/layout_listing.h"
#include "forms/named_form.h"
#include "forms/record_name.h"
#include "forms/standard_input.h"
#include "output/output_file.h"
#include "platform/command_platform.h"
#include "text/one_line.h"
#include "text/utf8_text.h"
#include "travolen.h"

namespace travolen::cli {

namespace {

// The record's name when the form file's name gives none that the record
// can hold and no --record-name is given. RECORD itself is a reserved word
// of COBOL, which no copybook may use as a data-name.
constexpr const char *fallback_record_name = "FORM-RECORD";

// Why the record cannot be named after the file the library opens, or "":
// the name cannot be written in the ANSI code page, it is empty (".json",
// or a backslash, which the library takes as a separator, right before its
// period), it holds a control character that would break the record's line,
// or, for utf-8-le, it is no text of the ANSI code page to convert.
std::string unusable_file_name(const Options &o, const std::string &form, const std::optional<std::string> &ansi) {
    if (!ansi) return "the file's name cannot be written in the ANSI code page";
    // What is no file (a folder, nothing) is handed over as it is, for the
    // library to tell why it cannot be read.
    if (file_kind(form, true) != FileKind::regular) return {};
    const std::string name = record_name_of_path(*ansi);
    if (name.empty()) return "the file's name gives no data-name";
    if (holds_control_character(name)) return "the file's name holds a control character";
    if (o.code_set == RECCR_UTF8_LE && !converts_from_ansi(name))
        return "the file's name is no text of the ANSI code page, so it cannot be written in UTF-8";
    return {};
}

Outcome convert_one(const Run &run, const std::string &form) {
    const Options &o = run.o;
    Outcome out;
    const bool from_stdin = is_standard_input(form);
    const std::string shown = from_stdin ? standard_input_shown : one_line(form);

    // The library opens the form by a path in the ANSI code page. A file
    // whose name cannot be written there, or gives no name the record can
    // hold, is handed over under a name that can: --record-name, or else
    // fallback_record_name.
    const std::optional<std::string> ansi = from_stdin ? form : ansi_path(form);
    const std::string library_form = ansi ? *ansi : form;
    const std::string unusable = from_stdin || o.have_record_name ? std::string() : unusable_file_name(o, form, ansi);

    // The library names the record after the path it is given; a form named
    // otherwise is handed over under that name.
    std::unique_ptr<NamedForm> named;
    std::string name_warning;  // told once the form is converted (a form that fails has its one error)
    if (from_stdin || o.have_record_name || !unusable.empty()) {
        std::string problem;
        const std::string name = unusable.empty() ? record_name_for(o, library_form) : fallback_record_name;
        if (!unusable.empty() && !o.form_names)
            name_warning = "travolen: warning: " + shown + ": " + unusable + "; the record is named " + name +
                           " (name it with --record-name NAME)\n";
        named = from_stdin ? NamedForm::for_bytes(run.input, name, problem) : NamedForm::for_file(form, name, problem);
        if (!named) {
            out.messages += "travolen: " + shown + ": " + one_line(problem) + "\n";
            return out;
        }
    }
    // A copybook for -o or --output-dir has its temporary file from the
    // start (an interrupt removes it) and streams into it as it is made, so
    // that memory does not grow with the record; the check reads each line
    // as it passes and keeps only the entries. It is put in place once the
    // record is whole and, with --strict, without findings.
    const std::string target = output_file_for(run, form);
    // -o FILE follows links as any program of the user would; a link in the
    // output folder is replaced, never written through.
    const bool follow = run.output_dir.empty();
    const bool streamed = !target.empty() && o.listing == Listing::copybook;
    auto stream = std::make_unique<record_output>();
    if (streamed) {
        if (std::string problem = stream->open(target, follow); !problem.empty()) {
            out.messages += "travolen: " + problem + "\n";
            return out;
        }
    }
    // A layout printed without -o or --output-dir is all the output: the
    // record's lines are read back but not kept.
    const bool keep_record = o.listing == Listing::copybook || !target.empty();
    // Standard input is named by the command itself, not by the user. (A
    // file whose name gives none has its warning above.)
    const bool own_record_name = from_stdin && !o.have_record_name;
    FormResult result = convert_form(o, run.prefix, named ? named->path() : library_form, shown, named.get(),
                                     streamed ? stream.get() : nullptr, keep_record, own_record_name);
    out.messages += (result.converted ? name_warning : std::string()) + result.messages;
    if (!result.converted) return out;

    if (o.listing != Listing::copybook) {
        std::string problem;
        if (!copybook::list_layout(result.written, result.layout,
                                   o.listing == Listing::layout_json ? copybook::LayoutFormat::json
                                                                     : copybook::LayoutFormat::text,
                                   o.code_set, encoding_name(o.code_set), utf8_text(form), out.printed, problem)) {
            out.messages += "travolen: " + shown + ": " + problem + "\n";
            out.printed.clear();
            return out;
        }
    }

    // The record is finished here (synced on this thread, or one of many left
    // for a sync of the file system); it is put in place when its outcome is
    // told, in the order of the forms.
    std::string problem;
    if (!streamed && !target.empty()) {
        problem = stream->open(target, follow);
        if (problem.empty())
            problem = result.record.write([&stream](std::string_view piece) { return stream->write_text(piece); });
    }
    if (o.form_files.size() > 1) stream->share_sync();
    if (problem.empty() && !target.empty()) problem = stream->finish();
    if (!problem.empty()) {
        out.messages += "travolen: " + problem + "\n";
        out.printed.clear();
        return out;
    }
    if (target.empty() && o.listing == Listing::copybook) out.record_text = std::move(result.record);
    if (stream->ready()) out.record = std::move(stream);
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
