/*
 * Builds the start of a message about a form: the file, the place when one is known, and the item
 * concerned.
 */
#include "conversion/form_place.h"

#include "platform/shown_text.h"

namespace travolen::cli {

std::string place_prefix(std::string_view form_file, pelkarin_place at) {
    // Appended piece by piece: GCC 12 takes ":" + std::to_string(...) for an
    // overlapping copy (a false -Wrestrict).
    std::string out(form_file);
    if (at.line > 0) {
        out += ':';
        out += std::to_string(at.line);
        out += ':';
        out += std::to_string(at.column);
    }
    out += ": ";
    return out;
}

std::string_view item_id(const pelkarin_item_places &item) {
    std::string_view id(item.id, sizeof item.id);
    // With no NUL in the field, find gives npos and substr keeps the whole field.
    return id.substr(0, id.find('\0'));
}

std::string item_subject(const pelkarin_item_places &item) {
    if (item.number <= 0) return {};
    std::string_view id = item_id(item);
    std::string subject = "item " + std::to_string(item.number);
    if (!id.empty()) subject += " (id " + platform::quoted_one_line(id) + ")";
    return subject;
}

}  // namespace travolen::cli
