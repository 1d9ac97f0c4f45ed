// Printing a record's layout. The text table puts the data-name last, so
// that national names of any width leave the columns aligned.
#include "copybook/layout_listing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "layout/name_utf8.h"
#include "platform/shown_text.h"

namespace travolen::copybook {
namespace {

const char *usage_word(Usage u) {
    switch (u) {
    case Usage::display: return "display";
    case Usage::national: return "national";
    case Usage::none: break;
    }
    return "";
}

void pad_right(std::string &out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}

void pad_left(std::string &out, std::string_view text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

std::vector<unsigned> depths(const RecordLayout &layout) {
    std::vector<unsigned> depth(layout.fields.size(), 0);
    for (std::size_t i = 1; i < layout.fields.size(); ++i) depth[i] = depth[layout.fields[i].parent] + 1;
    return depth;
}

// The 1-based offset of the last byte of all occurrences; an entry of no
// bytes ends before it starts, as data tools show it.
std::uint64_t end_of(const LayoutField &f) { return std::uint64_t{f.offset} + f.size; }


// A number in decimal, appended without a string of its own.
void put_number(std::string &out, std::uint64_t value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // 24 digits hold any 64-bit number
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// The JSON form is mostly fixed keys and numbers: they are written in place
// by pointer, in room made once for each run of them, rather than appended
// piece by piece (each append checks and moves the string's end).
char *put(char *at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
char *put(char *at, std::uint64_t value) { return std::to_chars(at, at + 20, value).ptr; }  // 20 digits hold any

// Text of at most `most` bytes written at the end of `out`: `write` is
// handed where to begin and returns where it ended.
template <class Write>
void put_in_place(std::string &out, std::size_t most, Write write) {
    const std::size_t before = out.size();
    out.resize(before + most);
    char *const begin = out.data() + before;
    out.resize(before + static_cast<std::size_t>(write(begin) - begin));
}

// About what one field takes in the JSON form, so that the text is laid out
// once rather than grown by copying.
constexpr std::size_t json_field_bytes = 240;

}  // namespace

void layout_text(const RecordLayout &layout, std::string &out) {
    const std::vector<unsigned> depth = depths(layout);
    const std::size_t number_width = std::max<std::size_t>(6, std::to_string(layout.length).size());
    std::size_t picture_width = 7;
    for (const RecordEntry &e : layout.entries) picture_width = std::max(picture_width, e.picture().size());

    out += "record ";
    out += layout.entries.front().name();
    out += ", ";
    out += std::to_string(layout.length);
    out += layout.length == 1 ? " byte\n" : " bytes\n";
    out += "level";
    pad_left(out, "start", number_width + 2);
    pad_left(out, "end", number_width + 2);
    pad_left(out, "length", number_width + 2);
    pad_left(out, "occurs", 8);
    out += "  ";
    pad_right(out, "picture", picture_width + 2);
    pad_right(out, "usage", 10);
    out += "name\n";
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const LayoutField &f = layout.fields[i];
        const RecordEntry &e = layout.entries[i];
        char level[4];
        std::snprintf(level, sizeof level, "%02u", e.level % 100);
        pad_left(out, level, 5);
        pad_left(out, std::to_string(std::uint64_t{f.offset} + 1), number_width + 2);
        pad_left(out, std::to_string(end_of(f)), number_width + 2);
        pad_left(out, std::to_string(f.length), number_width + 2);
        pad_left(out, e.occurs != 0 ? std::to_string(e.occurs) : std::string(), 8);
        out += "  ";
        pad_right(out, e.picture(), picture_width + 2);
        pad_right(out, usage_word(f.usage), 10);
        out.append(2 * depth[i], ' ');
        out += e.name();
        out += '\n';
    }
}

bool layout_json(const RecordLayout &layout, std::uint8_t code_set, std::string_view encoding,
                 std::string_view form, std::string &out) {
    const std::size_t start = out.size();
    // Each name turned into UTF-8 here before it is quoted; one text for all.
    std::string name;
    auto put_name = [&](std::string_view written) {
        name.clear();
        if (!append_name_in_utf8(name, written, code_set)) return false;
        platform::append_json_string(out, name);
        return true;
    };
    out.reserve(start + 256 + form.size() + layout.fields.size() * json_field_bytes);
    out += "{\n";
    if (!form.empty()) {
        out += "  \"form\": ";
        platform::append_json_string(out, form);
        out += ",\n";
    }
    out += "  \"record\": {\"name\": ";
    if (!put_name(layout.entries.front().name())) {
        out.resize(start);
        return false;
    }
    out += ", \"length\": ";
    put_number(out, layout.length);
    out += ", \"encoding\": \"";
    out += encoding;
    out += "\"},\n  \"fields\": [";
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const LayoutField &f = layout.fields[i];
        const RecordEntry &e = layout.entries[i];
        put_in_place(out, 64, [&](char *at) {
            at = put(at, i == 0 ? "\n    {\"level\": " : ",\n    {\"level\": ");
            at = put(at, std::uint64_t{e.level});
            return put(at, ", \"name\": ");
        });
        if (!put_name(e.name())) {
            out.resize(start);
            return false;
        }
        put_in_place(out, 5 * 20 + 80, [&](char *at) {
            at = put(put(at, ", \"offset\": "), std::uint64_t{f.offset} + 1);
            at = put(put(at, ", \"end\": "), end_of(f));
            at = put(put(at, ", \"length\": "), std::uint64_t{f.length});
            at = put(put(at, ", \"occurs\": "), std::uint64_t{e.occurs});
            at = put(put(at, ", \"size\": "), std::uint64_t{f.size});
            return put(at, ", \"picture\": ");
        });
        if (e.has_picture) platform::append_json_string(out, e.picture());
        else out += "null";
        put_in_place(out, 3 * 20 + 80, [&](char *at) {
            // The usage words hold nothing that JSON escapes.
            at = put(at, ", \"usage\": ");
            at = f.usage == Usage::none ? put(at, "null") : put(put(put(at, "\""), usage_word(f.usage)), "\"");
            at = put(at, ", \"parent\": ");
            at = i == 0 ? put(at, "null") : put(at, std::uint64_t{f.parent});
            at = put(put(at, ", \"first_line\": "), std::uint64_t{e.first_line});
            at = put(put(at, ", \"last_line\": "), std::uint64_t{e.last_line});
            return put(at, "}");
        });
    }
    out += "\n  ]\n}\n";
    return true;
}

std::string layout_failure_json(std::string_view form, std::string_view error) {
    std::string out = "{\n  \"form\": ";
    platform::append_json_string(out, form);
    out += ",\n  \"error\": ";
    platform::append_json_string(out, error);
    out += "\n}\n";
    return out;
}

bool list_layout(const WrittenRecord &record, LayoutFormat format, std::uint8_t code_set, std::string_view encoding,
                 std::string_view form, std::string &out, std::string &problem) {
    const RecordLayout layout = record.ok() ? lay_out_record(record.entries) : RecordLayout{};
    return list_layout(record, layout, format, code_set, encoding, form, out, problem);
}

bool list_layout(const WrittenRecord &record, const RecordLayout &layout, LayoutFormat format, std::uint8_t code_set,
                 std::string_view encoding, std::string_view form, std::string &out, std::string &problem) {
    if (!record.ok()) {
        problem = "the record cannot be read back at its line " + std::to_string(record.error_line) + ": " +
                  record.error;
        return false;
    }
    if (!layout.ok()) {
        problem = "the record cannot be laid out at its line " + std::to_string(layout.error_line) + ": " +
                  layout.error;
        return false;
    }
    if (format == LayoutFormat::text) {
        layout_text(layout, out);
        return true;
    }
    if (!layout_json(layout, code_set, encoding, form, out)) {
        problem = "a data-name of the record is not valid text of its encoding";
        return false;
    }
    return true;
}

}  // namespace travolen::copybook
