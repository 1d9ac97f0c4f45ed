#include "conversion/check/diagnostic.h"

#include "copybook/written_text.h"

namespace travolen::cli::check {

namespace {

bool given(pelkarin_place at) { return at.line > 0; }

// Where a finding points, what it is about, and how to fix a name.
struct cause {
    pelkarin_place at{};
    std::string subject;   // "record \"X\"" or "item 3 (id \"X\")"
    std::string name_fix;  // for a fault of the data-name: what to change
};

std::string_view id_of(const pelkarin_item_places &item) {
    std::size_t length = 0;
    while (length < sizeof item.id && item.id[length] != '\0') ++length;
    return {item.id, length};
}

cause record_cause(const copybook::RecordEntry &entry, const report_context &context) {
    cause c;
    c.subject = "record " + copybook::quoted(entry.name);
    std::string_view from_file =
        context.record_name.empty() ? record_name_of_file(context.form_file) : context.record_name;
    // Named after the file unless the form gives a name (and --form-names or
    // the form's "national_names" asks for it): then the file's name is not in it.
    bool named_by_file = !given(context.form->record) ||
                         (!from_file.empty() && entry.name.find(from_file) != std::string::npos);
    if (named_by_file && !context.record_name.empty()) {
        c.name_fix = "give --record-name another name";
    } else if (named_by_file) {
        c.name_fix = "name the record with \"record\" and --form-names, or rename the file (or give --record-name)";
    } else {
        c.at = context.form->record;
        c.name_fix = "change \"record\"";
    }
    return c;
}

cause item_cause(const copybook::RecordEntry &entry, const pelkarin_item_places &item, copybook::cause_key key,
                 const report_context &context) {
    cause c;
    std::string_view id = id_of(item);
    c.subject = "item " + std::to_string(item.number) + (id.empty() ? std::string() : " (id " + copybook::quoted(id) + ")");
    bool from_name = given(item.name) &&
                     (context.form_names || id.empty() || entry.name.find(id) == std::string::npos);
    switch (key) {
    case copybook::cause_key::name:
        c.at = from_name ? item.name : item.id_key;
        c.name_fix = from_name ? "change the \"name\"" : "change the \"id\"";
        if (from_name) {
            // A name shorter than the form's was cut by the name layout
            // (48 bytes single-byte, 24 national in the plain layouts).
            std::size_t written = copybook::character_count(entry.name, context.code_set);
            std::size_t kept = written > context.prefix_characters ? written - context.prefix_characters : 0;
            std::size_t given_characters = static_cast<std::size_t>(item.name_characters);
            if (kept > 0 && kept < given_characters) {
                c.name_fix += " (the name layout of the form kept " + std::to_string(kept) + " of its " +
                              std::to_string(given_characters) + " characters; name_format \"counted\" keeps "
                              "them all)";
            }
        }
        break;
    case copybook::cause_key::level: c.at = item.level; break;
    case copybook::cause_key::length: c.at = given(item.field_len) ? item.field_len : item.length; break;
    case copybook::cause_key::occurs: c.at = item.occurs; break;
    case copybook::cause_key::item: c.at = given(item.data_class) ? item.data_class : item.item; break;
    }
    if (!given(c.at)) c.at = item.item;
    return c;
}

}  // namespace

std::string place_prefix(std::string_view form_file, pelkarin_place at) {
    // Appended piece by piece: GCC 12 takes ":" + std::to_string(...) for
    // an overlapping copy (a false -Wrestrict).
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

std::string_view record_name_of_file(std::string_view path) {
    std::size_t start = path.find_last_of("/\\:");
    std::string_view base = start == std::string_view::npos ? path : path.substr(start + 1);
    std::size_t end = base.find_first_of(" .");
    return end == std::string_view::npos ? base : base.substr(0, end);
}

std::vector<std::string> diagnostic_lines(const copybook::findings &found, const report_context &context,
                                          std::string_view severity) {
    std::vector<std::string> lines;
    lines.reserve(found.size());
    for (const copybook::finding &f : found) {
        const copybook::RecordEntry &entry = context.entries[f.entry];
        cause c;
        const pelkarin_item_places *item =
            f.entry == 0 ? nullptr : context.sources->item(context.sources->item_of_line(entry.first_line));
        if (item) {
            c = item_cause(entry, *item, f.key, context);
        } else {
            c = record_cause(entry, context);
            if (f.key != copybook::cause_key::name) c.at = context.form->form;
        }
        std::string line = place_prefix(context.form_file, c.at) + std::string(severity) + ": " + c.subject +
                           ": " + f.message;
        if (f.key == copybook::cause_key::name && !c.name_fix.empty()) line += "; " + c.name_fix;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace travolen::cli::check
