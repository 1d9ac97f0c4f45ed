#include "conversion/check/checked_record.h"

#include "conversion/check/diagnostic.h"
#include "copybook/record_check.h"
#include "copybook/written_text.h"
#include "text/one_line.h"

namespace travolen::cli::check {

std::size_t check_written_record(const copybook::WrittenRecord &record, const copybook::RecordLayout &layout,
                                 const entry_sources &sources,
                                 const check_request &request, std::string &messages) {
    std::string_view severity = request.strict ? "error" : "warning";
    if (!record.ok()) {
        // The generator wrote lines that cannot be read back: the check
        // cannot vouch for this record.
        messages += std::string(request.form_file) + ": " + std::string(severity) + ": line " +
                    std::to_string(record.error_line) + " of the record cannot be checked: " +
                    one_line(record.error, Escape::nothing_more) + "\n";
        return 1;
    }
    // The services tell in which retrieval mode the record library asked for
    // the items: in mode 2 their "type" and "field_len" made the entries.
    const pelkarin_form_places *form = pelkarin_last_form();
    const copybook::item_source items =
        form->retrieval_mode == 2 ? copybook::item_source::type_and_field_len : copybook::item_source::class_and_length;
    copybook::findings found =
        copybook::check_record(record.entries, layout, *request.dialect_rules, request.code_set, items);
    report_context context;
    context.form_file = request.form_file;
    context.form_names = request.form_names;
    context.file_record_name = request.file_record_name;
    context.renamed = request.renamed;
    context.own_record_name = request.own_record_name;
    context.code_set = request.code_set;
    context.prefix = request.prefix;
    context.prefix_after = request.prefix_after;
    context.attribute_names = request.attribute_names;
    context.type8_alphanumeric = request.type8_alphanumeric;
    context.form = form;
    context.items = items;
    context.sources = &sources;
    context.entries = record.entries;
    // Data-names are shown in the record's encoding; a control character in
    // one is escaped, so that each finding stays one line.
    for (const std::string &line : diagnostic_lines(found, context, severity))
        messages += one_line(line, Escape::nothing_more) + "\n";
    std::vector<std::string> unused = unused_key_lines(context, severity);
    for (const std::string &line : unused) messages += line + "\n";
    // A note is no finding: --strict lets it pass.
    if (std::string note = record_note_line(context); !note.empty()) messages += one_line(note, Escape::nothing_more) + "\n";
    return found.size() + unused.size();
}

}  // namespace travolen::cli::check
