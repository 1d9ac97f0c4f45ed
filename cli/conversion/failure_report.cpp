#include "conversion/failure_report.h"

#include "conversion/form_place.h"
#include "conversion/detail_text.h"
#include "text/one_line.h"
#include "pelkarin.h"
#include "travolen.h"

namespace travolen::cli {

namespace {

std::string detail_suffix(int detail) {
    return " (detail " + std::to_string(detail) + ": " + detail_meaning(detail) + ")";
}


}  // namespace

namespace {

// One fault of the services' text as an error line: "FILE:LINE:COLUMN:
// error: what (detail ...)".
std::string error_line(std::string_view form_file, std::string_view said, int detail) {
    // The services' messages begin "FILE:LINE:COLUMN: " with the file as given.
    std::string head = std::string(form_file) + ":";
    if (said.starts_with(head)) {
        std::string_view rest = said.substr(head.size());
        std::size_t line_end = rest.find(':');
        std::size_t column_end = line_end == std::string_view::npos ? line_end : rest.find(": ", line_end + 1);
        bool placed = column_end != std::string_view::npos && line_end > 0 &&
                      rest.substr(0, line_end).find_first_not_of("0123456789") == std::string_view::npos &&
                      rest.substr(line_end + 1, column_end - line_end - 1).find_first_not_of("0123456789") ==
                          std::string_view::npos;
        if (placed) {
            return head + std::string(rest.substr(0, column_end)) + ": error: " +
                   std::string(rest.substr(column_end + 2)) + detail_suffix(detail);
        }
        if (rest.starts_with(" ")) rest.remove_prefix(1);
        return head + " error: " + std::string(rest) + detail_suffix(detail);
    }
    if (!said.empty()) return head + " error: " + std::string(said) + detail_suffix(detail);
    return head + " error: " + detail_meaning(detail) + " (detail " + std::to_string(detail) + ")";
}

}  // namespace

std::string failure_line(std::string_view form_file, int detail, const NamedForm *named) {
    std::string said = pelkarin_last_error();
    if (named != nullptr) said = named->mention(said, std::string(form_file));
    const pelkarin_item_places &item = *pelkarin_last_item();
    if (detail == RECCR_BAD_LEVEL && item.number > 0) {
        // The record library maps each item's level to a level number; this
        // item's level cannot be mapped.
        return place_prefix(form_file, item.level.line > 0 ? item.level : item.item) + "error: " +
               item_subject(item) +
               ": its \"level\" cannot be placed: it is above 48, or it returns to a level that no item before "
               "it on the way down has (in retrieval mode 2, was its group passed over?)" +
               detail_suffix(detail);
    }
    // The services tell every fault of a form, one a line, each beginning
    // with the file: a newline before the file's name starts the next (a
    // newline inside the file's name does not). Each is shown on one line.
    // (Appended, not "\n" + std::string(...): GCC 12 takes that for an
    // overlapping copy, a false -Wrestrict.)
    std::string next = "\n";
    next += form_file;
    next += ':';
    std::string lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = said.find(next, start);
        std::string_view one = std::string_view(said).substr(start, end == std::string::npos ? end : end - start);
        lines += error_line(form_file, one_line(std::string(one)), detail);
        if (end == std::string::npos) break;
        lines += '\n';
        start = end + 1;
    }
    return lines;
}

std::string prefix_kind_line(std::string_view form_file, bool prefix_national, bool record_entry, bool strict) {
    // The record's own entry is written before the first item is read back,
    // so for it the place is the form's.
    const pelkarin_item_places &item = *pelkarin_last_item();
    const pelkarin_form_places &form = *pelkarin_last_form();
    pelkarin_place at = record_entry ? (form.record.line > 0 ? form.record : form.form) : item.item;
    std::string subject = record_entry ? "the record" : item_subject(item);
    return place_prefix(form_file, at) + (strict ? "error: " : "warning: ") +
           (subject.empty() ? std::string() : subject + ": ") + "the prefix is " +
           (prefix_national ? "national" : "single-byte") + " but the data-name is " +
           (prefix_national ? "single-byte" : "national") +
           (strict ? "" : "; the record is written all the same") + detail_suffix(RECCR_PREFIX_KIND);
}

}  // namespace travolen::cli
