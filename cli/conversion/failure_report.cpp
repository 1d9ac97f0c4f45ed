#include "conversion/failure_report.h"

#include <cstdint>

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

std::string failure_line(std::string_view form_file, int detail, const NamedForm *named) {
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
    // The services tell every fault of a form, each at its place in the
    // file (none for a file that cannot be opened or a refused call); each
    // is shown on a line of its own.
    const pelkarin_faults &faults = *pelkarin_last_faults();
    if (faults.count == 0) return place_prefix(form_file, {}) + "error: " + detail_meaning(detail) + " (detail " +
                                  std::to_string(detail) + ")";
    const std::string shown(form_file);
    std::string lines;
    auto add = [&](const pelkarin_fault &fault) {
        std::string text = fault.text;
        if (named != nullptr) text = named->mention(std::move(text), shown);
        if (!lines.empty()) lines += '\n';
        lines += place_prefix(form_file, fault.place);
        lines += "error: ";
        lines += one_line(text);
        lines += detail_suffix(detail);
    };
    for (std::int32_t i = 0; i < faults.count; ++i) add(faults.fault[i]);
    if (faults.more != 0) add(faults.stop);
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
