#include "conversion/form_conversion.h"

#include "conversion/check/checked_record.h"
#include "copybook/dialect.h"
#include "copybook/record_check.h"
#include "conversion/check/entry_sources.h"
#include "copybook/written_record.h"
#include "conversion/failure_report.h"
#include "platform/file_base_name.h"
#include "pelkarin.h"
#include "travolen.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace travolen::cli {
namespace {

// Closes the form open on a control block however the conversion ends (out
// of memory included), so that its work block is never lost.
struct form_closer {
    reccr_ctl &ctl;
    ~form_closer() {
        if (ctl.work == nullptr) return;
        ctl.function = RECCR_CLOSE;
        frreccr(&ctl);
    }
};

// About how many entries the record of a form has, from the form's size: a
// form takes some 50 bytes of JSON an entry (an item, its attribute
// FILLER), rarely fewer than 40. The room is made once, so that the entries
// are not copied as they grow; room left over is never touched, so it costs
// no memory. A file past the largest form the services read is refused:
// it asks no more room than that form; 0 when the size cannot be told
// (standard input).
std::size_t entries_expected(const std::string &path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) return 0;
    constexpr std::uintmax_t form_bytes_an_entry = 40;
    return static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, PELKARIN_FORM_FILE_LIMIT) / form_bytes_an_entry);
}

}  // namespace

FormResult convert_form(const Options &o, const std::string &prefix, const std::string &path,
                        const std::string &shown, const NamedForm *named, record_output *sink,
                        bool keep_record, bool own_record_name) {
    FormResult result;
    char line[256];
    reccr_ctl ctl{};
    ctl.form_param = o.form_param;
    ctl.line_out = line;
    ctl.long_lines = o.long_lines ? 1 : 0;
    ctl.form_path = path.c_str();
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

    ctl.function = RECCR_OPEN;
    if (frreccr(&ctl) != 0) {
        result.messages = failure_line(shown, ctl.detail, named) + "\n";
        return result;
    }
    form_closer closer{ctl};
    // Without a sink the whole record is collected first, so that a failure
    // part-way leaves no half-written output behind (a sink puts nothing in
    // place until it is committed). For the check, each line is read back
    // into its entry as it is delivered, and its item noted, so that the
    // check keeps the entries but never the text.
    const bool read_back = !o.no_check || o.listing != Listing::copybook;
    check::entry_sources sources;
    copybook::WrittenRecordReader reader(o.long_lines ? copybook::LineMode::free : copybook::LineMode::fixed);
    if (read_back) reader.expect_entries(entries_expected(path));
    const bool kept = sink == nullptr && keep_record;
    // Each line is cut into its words once, for the read-back and the kept record.
    std::vector<copybook::LineWord> words;
    bool warned = false;
    std::size_t warnings = 0;
    std::size_t lines = 0;  // delivered so far, wherever they go
    ctl.function = RECCR_NEXT_LINE;
    for (;;) {
        if (frreccr(&ctl) != 0) {
            result.messages += failure_line(shown, ctl.detail, named) + "\n";
            result.record.clear();
            return result;
        }
        if (ctl.detail == RECCR_END_OF_DATA) break;
        if (ctl.detail == RECCR_PREFIX_KIND && !warned) {
            result.messages += prefix_kind_line(shown, o.prefix_national, lines == 0, o.strict) + "\n";
            warned = true;
            ++warnings;
        }
        if (!o.no_check) sources.line_delivered(*pelkarin_last_item());
        const std::string_view text(line, ctl.line_len);
        if (read_back || kept) copybook::cut_line_words(text, words);
        if (read_back) reader.add_line(text, words);
        ++lines;
        if (sink != nullptr) {
            if (std::string problem = sink->write_line(line, ctl.line_len); !problem.empty()) {
                result.messages += "travolen: " + problem + "\n";
                return result;
            }
            continue;
        }
        if (kept) result.record.add_line(text, words);
    }

    if (read_back) result.written = reader.finish();
    // The form is closed before the check, so that the services' copy of it
    // is gone while the check runs; a failure to close is told after the
    // findings, as if it came last.
    ctl.function = RECCR_CLOSE;
    const bool closed = frreccr(&ctl) == 0;
    const auto close_detail = ctl.detail;
    // Laid out once for the check and the listing, both of which need it
    // (after the close, so that the layout and the services' copy of the
    // form are never held at once).
    copybook::RecordLayout layout;
    // The check alone keeps no field per entry, only what it reads.
    if (read_back && result.written.ok())
        layout = o.listing != Listing::copybook ? copybook::lay_out_record(result.written.entries)
                                                : copybook::lay_out_record(result.written.entries, copybook::check_needs_length);
    if (!o.no_check) {
        check::check_request request;
        request.dialect_rules = copybook::find_dialect(o.dialect);
        request.form_file = shown;
        request.code_set = o.code_set;
        request.long_lines = o.long_lines;
        request.form_names = o.form_names;
        // A form handed over under another name (--record-name, standard
        // input, a file name the ANSI code page cannot write) names its
        // record so.
        request.file_record_name = platform::file_base_name(path, true);
        request.renamed = named != nullptr;
        request.own_record_name = own_record_name;
        if (o.have_prefix) request.prefix = prefix;
        request.prefix_after = o.prefix_after;
        request.attribute_names = o.attribute_names;
        request.type8_alphanumeric = o.type8_alphanumeric;
        request.strict = o.strict;
        warnings += check::check_written_record(result.written, layout, sources, request, result.messages);
    }
    if (o.listing != Listing::copybook) result.layout = std::move(layout);

    if (!closed) {
        result.messages += failure_line(shown, close_detail, named) + "\n";
        result.record.clear();
        return result;
    }
    // With --strict a warning keeps the record from being written.
    if (o.strict && warnings > 0) {
        result.record.clear();
        return result;
    }
    result.converted = true;
    return result;
}

}  // namespace travolen::cli
