#include "conversion/check/diagnostic.h"

#include "conversion/form_place.h"
#include "platform/shown_text.h"

#include "copybook/written_text.h"

#include <algorithm>
#include <cstdint>

namespace travolen::cli::check {

namespace {

bool given(pelkarin_place at) { return at.line > 0; }

// The parts a data-name is put together from: [prefix joiner] base [suffix]
// [joiner prefix], as byte ranges of the name as written.
struct name_parts {
    std::size_t base_begin = 0, base_end = 0;      // from the id, the name, the record's name
    std::size_t suffix_begin = 0, suffix_end = 0;  // an attribute entry's suffix; empty: none
    std::size_t prefix_begin = 0, prefix_end = 0;  // --prefix; empty: none
    std::size_t joiner_begin = 0, joiner_end = 0;  // the hyphen that joins the prefix
    std::string_view base(std::string_view name) const { return name.substr(base_begin, base_end - base_begin); }
};

std::size_t last_character_start(std::string_view text, std::size_t end, std::uint8_t code_set) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < end; at += copybook::character_bytes(text, at, code_set)) last = at;
    return last;
}

name_parts parts_of(std::string_view name, const report_context &context) {
    name_parts p;
    p.base_end = name.size();
    std::string_view prefix = context.prefix;
    if (prefix.empty() || name.size() <= prefix.size()) return p;
    if (!context.prefix_after && name.starts_with(prefix)) {
        std::size_t joiner = copybook::character_bytes(name, prefix.size(), context.code_set);
        p = {prefix.size() + joiner, name.size(), 0, 0, 0, prefix.size(), prefix.size(), prefix.size() + joiner};
    } else if (context.prefix_after && name.ends_with(prefix)) {
        std::size_t at = name.size() - prefix.size();
        std::size_t joiner = last_character_start(name, at, context.code_set);
        p = {0, joiner, 0, 0, at, name.size(), joiner, at};
    }
    return p;
}

bool inside(std::size_t at, std::size_t begin, std::size_t end) { return at >= begin && at < end; }

// Where a finding points, what it is about, and how to fix a name.
struct cause {
    pelkarin_place at{};
    std::string subject;   // "record \"X\"" or "item 3 (id \"X\")"
    std::string name_key;  // for a fault of the data-name: the key or option it comes from
    std::string name_fix;  // and what to change there
    std::string name_note; // said after the change, when the name's key is the cause
};

cause record_cause(const copybook::RecordEntry &entry, std::string_view base, const report_context &context) {
    cause c;
    c.subject = "record " + platform::quoted_one_line(entry.name(), context.code_set);
    std::string_view from_file = context.file_record_name;
    // Named after the file unless the form gives a name (and --form-names or
    // the form's "national_names" asks for it): then the file's name is not in it.
    bool named_by_file = !given(context.form->record) || (!from_file.empty() && base == from_file);
    if (named_by_file && context.renamed) {
        c.name_key = "--record-name";
        c.name_fix = "give --record-name another name";
    } else if (named_by_file) {
        c.name_key = "the file's name";
        c.name_fix = "name the record with \"record\" and --form-names, or rename the file (or give --record-name)";
    } else {
        c.at = context.form->record;
        c.name_key = "\"record\"";
        c.name_fix = "change \"record\"";
    }
    return c;
}

cause item_cause(const copybook::RecordEntry &entry, std::string_view base, const pelkarin_item_places &item,
                 copybook::cause_key key, const report_context &context) {
    cause c;
    std::string_view id = item_id(item);
    c.subject = item_subject(item);
    // An id is never cut, so a data-name from the id is the id; any other
    // comes from the name.
    bool from_name = given(item.name) && base != id;
    switch (key) {
    case copybook::cause_key::name:
        c.at = from_name ? item.name : item.id_key;
        c.name_key = from_name ? "\"name\"" : "\"id\"";
        c.name_fix = from_name ? "change the \"name\"" : "change the \"id\"";
        if (from_name) {
            // A name shorter than the form's was cut by the name layout
            // (48 bytes single-byte, 24 national in the plain layouts).
            std::size_t kept = copybook::character_count(base, context.code_set);
            std::size_t given_characters = static_cast<std::size_t>(item.name_characters);
            if (kept > 0 && kept < given_characters) {
                c.name_note = " (the name layout of the form kept " + std::to_string(kept) + " of its " +
                              std::to_string(given_characters) + " characters; name_format \"counted\" keeps "
                              "them all)";
            }
        }
        break;
    case copybook::cause_key::level: c.at = item.level; break;
    case copybook::cause_key::length:
        // In retrieval mode 2 the length written is "field_len", which
        // "length" stands in for when it is not given.
        c.at = context.items == copybook::item_source::type_and_field_len && given(item.field_len) ? item.field_len
                                                                                                    : item.length;
        break;
    case copybook::cause_key::occurs: c.at = item.occurs; break;
    case copybook::cause_key::item: c.at = given(item.data_class) ? item.data_class : item.item; break;
    }
    if (!given(c.at)) c.at = item.item;
    (void)entry;
    return c;
}

constexpr std::string_view other_encoding = "-e euc-jp or -e utf-8 writes the record in an encoding GnuCOBOL reads";

// What to change for a fault of the data-name: the part of the name the
// fault lies in names the key or option to change.
std::string name_instruction(const copybook::finding &f, std::string_view name, const name_parts &p,
                             const cause &c, std::uint8_t code_set, bool &from_option) {
    using copybook::name_fault;
    const bool has_prefix = p.prefix_end > p.prefix_begin;
    from_option = true;
    if (f.bytes > 0) {
        std::string_view part = name.substr(f.at, f.bytes);
        if (has_prefix && inside(f.at, p.prefix_begin, p.prefix_end)) {
            std::string fix = "it comes from --prefix: write --prefix without " + platform::quoted_one_line(part, code_set);
            if (f.fault == name_fault::unreadable) fix += ", or " + std::string(other_encoding);
            return fix;
        }
        if (has_prefix && inside(f.at, p.joiner_begin, p.joiner_end))
            return "it is the full-width hyphen that joins a --prefix-national prefix to the name; " +
                   std::string(other_encoding);
        if (inside(f.at, p.suffix_begin, p.suffix_end))
            return "it is in the suffix that --attribute-names writes; " + std::string(other_encoding) +
                   " (or leave out --attribute-names)";
        from_option = false;
        if (f.fault == name_fault::unreadable)
            return c.name_fix + " to go without " + platform::quoted_one_line(part, code_set) + ", or " + std::string(other_encoding);
        return c.name_fix;
    }
    if (f.fault == name_fault::too_long) {
        std::size_t excess = name.size() - f.allowed_bytes;
        std::size_t base = p.base_end - p.base_begin;
        std::size_t prefix = p.prefix_end - p.prefix_begin;
        from_option = false;
        if (base > excess)
            return c.name_fix + " to at most " + std::to_string(base - excess) + " bytes (" + c.name_key +
                   " gives " + std::to_string(base) + " of them)";
        from_option = true;
        if (has_prefix && prefix > excess)
            return "shorten --prefix to at most " + std::to_string(prefix - excess) + " bytes";
        if (has_prefix)
            return "shorten --prefix and " + c.name_key + " by " + std::to_string(excess) + " bytes together";
    }
    from_option = false;
    return c.name_fix;
}

// The entry an attribute entry's item ends with: the item's own data-name.
const copybook::RecordEntry *item_entry(std::size_t entry, const report_context &context) {
    std::int32_t number = context.sources->item_of_line(context.entries[entry].first_line);
    const copybook::RecordEntry *own = nullptr;
    for (std::size_t i = entry + 1; i < context.entries.size(); ++i) {
        if (context.sources->item_of_line(context.entries[i].first_line) != number) break;
        if (!context.entries[i].is_filler()) own = &context.entries[i];
    }
    return own;
}

}  // namespace

std::vector<std::string> unused_key_lines(const report_context &context, std::string_view severity) {
    std::vector<std::string> lines;
    // The last entry of each item is its own (attribute entries and
    // wrappers come before it; a split national item ends with its FILLER).
    // Items are numbered in the order of their lines: the last entry's item
    // is the highest, so the table is sized once. Entry indices fit in 32
    // bits (a record has fewer entries than lines, which are counted so).
    std::vector<std::uint32_t> own;
    if (!context.entries.empty())
        own.resize(static_cast<std::size_t>(std::max(0, context.sources->item_of_line(context.entries.back().first_line))) + 1, 0);
    for (std::size_t i = 1; i < context.entries.size(); ++i) {
        std::int32_t number = context.sources->item_of_line(context.entries[i].first_line);
        if (number <= 0) continue;
        if (own.size() <= static_cast<std::size_t>(number)) own.resize(static_cast<std::size_t>(number) + 1, 0);
        own[static_cast<std::size_t>(number)] = static_cast<std::uint32_t>(i);
    }
    // With --type8-alphanumeric a numeric item may be written PIC X: the
    // option, not the key, leaves its decimals unused.
    // (One pass over the picture: every item is asked.)
    auto holds_no_number = [&](const copybook::RecordEntry &e) {
        if (e.is_group()) return true;
        for (char c : e.picture())
            if (c == 'N' || (c == 'X' && !context.type8_alphanumeric)) return true;
        return false;
    };
    // Only the items that give a key told of below are unpacked.
    static constexpr pelkarin_place pelkarin_item_places::*number_keys[] = {&pelkarin_item_places::decimals,
                                                                           &pelkarin_item_places::signed_key};
    static constexpr pelkarin_place pelkarin_item_places::*length_key[] = {&pelkarin_item_places::length};
    const unsigned of_number = entry_sources::key_mask(number_keys);
    const unsigned of_group =
        of_number | (context.items == copybook::item_source::class_and_length ? entry_sources::key_mask(length_key) : 0);
    auto keys_told = [&](std::int32_t item_number) -> unsigned {
        const auto number = static_cast<std::size_t>(item_number);
        if (number >= own.size() || own[number] == 0) return 0;
        const copybook::RecordEntry &e = context.entries[own[number]];
        if (e.is_group()) return of_group;
        return holds_no_number(e) ? of_number : 0;
    };
    context.sources->for_each_item_giving(keys_told, [&](const pelkarin_item_places &item) {
        std::size_t number = static_cast<std::size_t>(item.number);
        if (number >= own.size() || own[number] == 0) return;
        const copybook::RecordEntry &e = context.entries[own[number]];
        const bool no_number = holds_no_number(e);
        if (given(item.decimals) && no_number) {
            lines.push_back(place_prefix(context.form_file, item.decimals) + std::string(severity) + ": " + item_subject(item) +
                            ": \"decimals\" has no effect on " +
                            (e.is_group() ? std::string("a group") : "an item written PIC " + std::string(e.picture())) +
                            ", which holds no number; remove it");
        }
        // Retrieval mode 1 writes a group's length from its items, whatever
        // "field_len" says (that key is read in mode 2 only). Mode 2 writes
        // no groups: "field_len", or "length" in its place, writes the item.
        if (given(item.length) && e.is_group() && context.items == copybook::item_source::class_and_length) {
            lines.push_back(place_prefix(context.form_file, item.length) + std::string(severity) + ": " + item_subject(item) +
                            ": \"length\" has no effect on a group, whose length is that of its items; remove it");
        }
        if (given(item.signed_key) && no_number) {
            lines.push_back(place_prefix(context.form_file, item.signed_key) + std::string(severity) + ": " + item_subject(item) +
                            ": \"signed\" has no effect on " +
                            (e.is_group() ? std::string("a group") : "an item written PIC " + std::string(e.picture())) +
                            ", which holds no number; remove it");
        }
    });
    return lines;
}

std::string record_note_line(const report_context &context) {
    if (!context.own_record_name || context.form_names || !given(context.form->record) || context.entries.empty())
        return {};
    const copybook::RecordEntry &record = context.entries[0];
    // The form's "national_names" asks for its names as --form-names does:
    // then "record" is in use.
    if (parts_of(record.name(), context).base(record.name()) != context.file_record_name) return {};
    return place_prefix(context.form_file, context.form->record) + "note: \"record\" names the record only with "
           "--form-names (which names the items by their \"name\" too); without it the record is named " +
           platform::quoted_one_line(record.name()) + " (--record-name NAME names it otherwise)";
}

std::vector<std::string> diagnostic_lines(const copybook::findings &found, const report_context &context,
                                          std::string_view severity) {
    std::vector<std::string> lines;
    lines.reserve(found.size());
    for (const copybook::finding &f : found) {
        const copybook::RecordEntry &entry = context.entries[f.entry];
        name_parts parts = parts_of(entry.name(), context);
        // An attribute entry's name is its item's base with a suffix.
        if (context.attribute_names && f.entry > 0) {
            if (const copybook::RecordEntry *own = item_entry(f.entry, context)) {
                std::string_view own_base = parts_of(own->name(), context).base(own->name());
                std::string_view base = parts.base(entry.name());
                if (!own_base.empty() && base.size() > own_base.size() && base.starts_with(own_base)) {
                    parts.suffix_begin = parts.base_begin + own_base.size();
                    parts.suffix_end = parts.base_end;
                    parts.base_end = parts.suffix_begin;
                }
            }
        }
        std::string_view base = parts.base(entry.name());
        cause c;
        pelkarin_item_places item;
        if (f.entry != 0 && context.sources->item(context.sources->item_of_line(entry.first_line), item)) {
            c = item_cause(entry, base, item, f.key, context);
        } else {
            c = record_cause(entry, base, context);
            if (f.key != copybook::cause_key::name) c.at = context.form->form;
        }
        std::string instruction;
        if (f.key == copybook::cause_key::name && !c.name_fix.empty()) {
            bool from_option = false;
            instruction = "; " + name_instruction(f, entry.name(), parts, c, context.code_set, from_option);
            // An option is the cause: no key of the form is.
            if (from_option) c.at = {};
            else instruction += c.name_note;
        }
        std::string line = place_prefix(context.form_file, c.at) + std::string(severity) + ": " + c.subject +
                           ": " + f.message + instruction;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace travolen::cli::check
